// Regions that end right before a page that cannot be touched, for what a tool hands the
// plug-in: a read or write past the region stops the plug-in at once, where it happened.
#ifndef KIT_SHARED_GUARDED_REGION_H
#define KIT_SHARED_GUARDED_REGION_H

#include <stddef.h>
#include <stdint.h>

// A region of `size` readable and writable bytes that ends right before an untouchable page;
// NULL when no memory is left. Released with ReleaseGuardedRegion.
uint8_t* AllocateGuardedRegion(size_t size);
void ReleaseGuardedRegion(uint8_t* region);

// Gives back the pages of a reservation whose base is `base`. A small one stays reserved and
// untouchable for a while, so that a write through a pointer the plug-in kept from an earlier
// call stops it there, and is named as such.
void RetireReservation(void* base);

// Whether `address` lies in a reservation given back by RetireReservation and still kept.
bool IsInRetiredReservation(const void* address);

// Makes `size` bytes from `region` read-only (a document handed to the plug-in).
void MakeReadOnly(uint8_t* region, size_t size);

// The page size the regions are made of.
const size_t kGuardPage = 4096;

// Reserves whole pages for `size` bytes and one untouchable page after them; gives the address
// at which `size` bytes end at that page, and the reservation's base in `base`.
uint8_t* ReserveBeforeGuardPage(size_t size, uint8_t** base);

#endif
