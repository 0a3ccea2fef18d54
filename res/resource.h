// Identifiers shared by the resource script and the code.
#ifndef MTFFCONV_RES_RESOURCE_H
#define MTFFCONV_RES_RESOURCE_H

#endif
