// A test plug-in whose format has a long header (long_header_format.h): its signature lies at
// offset 60 of a 78-byte header, and its text is kept in records after it. The probe claims every
// document shorter than the header, which it cannot tell yet; the converter declines those, and
// refuses a damaged document of the format (a cut record, lengths that do not add up) with the
// same result, 1, and the same fallback text. The workbench's check must pass it as it is, and
// fail it when it is built with a fault (LONG_HEADER_FAULT). Not part of the product.
#include <string.h>

#include "kit/contract/descriptor.h"
#include "kit/tests/long_header_plugin/long_header_format.h"
#include "kit/tests/long_header_plugin/long_header_ids.h"
#include "kit/tests/support/fixed_words.h"
#include "kit/tests/support/test_plugin_dialogs.h"
#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/support/test_plugin_texts.h"

#define FAULT_BLIND 1       // the converter looks for the signature at the start: it takes nothing
#define FAULT_CLAIMS_ALL 2  // the probe claims every document, and the converter is blind as above

namespace {

const bool kClaimsAll = LONG_HEADER_FAULT == FAULT_CLAIMS_ALL;
const uint32_t kSignatureLookedAt =
    LONG_HEADER_FAULT == FAULT_BLIND || kClaimsAll ? 0 : kLongHeaderSignatureAt;

// Static state, zero at load: DllMain writes the module, the entry the descriptor, the Options
// dialog option_values.
HINSTANCE module;
PluginDescriptor descriptor;
char option_values[kOptionValuesSize];
const char kOptionNames[] = "BREAKS\0";

// clang-format off
const int32_t kOptionsTexts[] = {
    -1,                 IDS_RECORDS_OPTIONS_CAPTION,
    IDC_RECORDS_BREAKS, IDS_RECORDS_BREAKS,
    IDCANCEL,           IDS_RECORDS_CANCEL,
    0,
};
// clang-format on

// ---- The one option: "1" puts a line break between records, anything else none ----

bool BreaksBetweenRecords() { return option_values[0] == '1' && option_values[1] == '\0'; }

INT_PTR OnOptionsInit(HWND dialog, LPARAM) {
  LocalizeTestDialog(dialog, kOptionsTexts, module, descriptor);
  CheckDlgButton(dialog, IDC_RECORDS_BREAKS, BreaksBetweenRecords() ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

INT_PTR OnOptionsOk(HWND dialog) {
  const bool breaks = IsDlgButtonChecked(dialog, IDC_RECORDS_BREAKS) == BST_CHECKED;
  memcpy(option_values, breaks ? "1" : "0", 2);
  EndDialog(dialog, reinterpret_cast<INT_PTR>(option_values));
  return TRUE;
}

int32_t WINAPI ShowOptions(HWND parent) {
  return static_cast<int32_t>(DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_RECORDS_OPTIONS), parent,
                                              TestDialogProc<OnOptionsInit, OnOptionsOk>, 0));
}

// ---- Texts ----

int32_t WINAPI GetText(int32_t use_language_file, uint32_t, int32_t id, char* out, int32_t max) {
  out[0] = '\0';
  if (!ServesText(id, NULL, 0)) return 0;
  return LoadServedText(module, descriptor, use_language_file, id, out, max);
}

// ---- The format ----

uint32_t BigEndian(const uint8_t* bytes, uint32_t size) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

bool HasSignature(const uint8_t* data, uint32_t length) {
  return length >= kLongHeaderSize &&
         memcmp(data + kSignatureLookedAt, kLongHeaderSignature, kLongHeaderSignatureLength) == 0;
}

// A document shorter than the header may still become one of the format: claimed.
int32_t WINAPI Probe(const uint8_t* data, uint32_t length, uint32_t) {
  if (kClaimsAll || length < kLongHeaderSize) return kProbeClaimed;
  return HasSignature(data, length) ? kProbeClaimed : kProbeDeclined;
}

// Where a document's records lie, when it is a whole document of the format.
struct Records {
  uint32_t count;
  const uint8_t* lengths;
  const uint8_t* first;
  uint32_t bytes;  // of all records together
};

bool ReadRecords(const uint8_t* data, uint32_t length, Records* records) {
  if (!HasSignature(data, length)) return false;
  records->count = BigEndian(data + kLongHeaderCountAt, 2);
  const uint64_t start = kLongHeaderSize + uint64_t{kRecordLengthSize} * records->count;
  if (start > length) return false;
  uint64_t total = 0;
  records->lengths = data + kLongHeaderSize;
  for (uint32_t i = 0; i < records->count; ++i) {
    total += BigEndian(records->lengths + i * kRecordLengthSize, kRecordLengthSize);
  }
  if (start + total != length) return false;
  records->first = data + start;
  records->bytes = static_cast<uint32_t>(total);
  return true;
}

// A foreign document and a damaged one alike get result 1 and the reader's fallback text.
int32_t Decline(char** out_text, int32_t* out_length) {
  char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, 2));
  if (block == NULL) {
    *out_length = 0;
    return kOutOfMemory;
  }
  memcpy(block, "\r\n", 2);
  *out_text = block;
  *out_length = 2;
  return kNotThisFormat;
}

// The records one after the other, with a line break between two when the option says so,
// through the reader's recoding, in one block of the text's size.
int32_t WINAPI Convert(const uint8_t* data, int32_t length, char** out_text, int32_t* out_length,
                       uint32_t, uint32_t) {
  Records records;
  if (length < 0 || !ReadRecords(data, static_cast<uint32_t>(length), &records)) {
    return Decline(out_text, out_length);
  }
  const bool breaks = BreaksBetweenRecords() && records.count > 1;
  const uint64_t size = records.bytes + (breaks ? 2ull * (records.count - 1) : 0);
  char* block = size < 0x7FFFFFFF
                    ? static_cast<char*>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size) + 1))
                    : NULL;
  if (block == NULL) {
    *out_length = 0;
    return kOutOfMemory;
  }
  char* at = block;
  const uint8_t* record = records.first;
  for (uint32_t i = 0; i < records.count; ++i) {
    const uint32_t bytes = BigEndian(records.lengths + i * kRecordLengthSize, kRecordLengthSize);
    if (breaks && i > 0) at = static_cast<char*>(memcpy(at, "\r\n", 2)) + 2;
    memcpy(at, record, bytes);
    at += bytes;
    record += bytes;
  }
  *at = '\0';
  return GiveRecodedText(descriptor, block, static_cast<int32_t>(size), out_text, out_length);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) module = instance;
  return TRUE;
}

extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  return FillPluginHalf(descriptor, {"Long-header test plug-in", kOptionNames, option_values, 1,
                                     "*.lhrec", NULL, 0, GetText, ShowOptions, Probe, Convert});
}
