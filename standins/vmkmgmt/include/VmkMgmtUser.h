#ifndef VRK_VMKMGMT_USER_H
#define VRK_VMKMGMT_USER_H

/* The three operations of the platform's user-space management library, declared by this project
 * (the kit links them at load time; here the simulated library in standins/vmkmgmt provides them).
 * Every value returned is 0 on success or a failure code; the handle is opaque and 0 means none. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a handle to the interface described by the 80-byte signature at `signature`. `reserved`
 * is 0. On 0 the handle is written; on any other result it is left untouched. */
int vmk_MgmtUserInit(const void* signature, uint64_t reserved, uint64_t* handle);

/* Runs callback `callbackId` of the handle's interface synchronously. `parameterCount` pointers
 * follow, in the order of the callback's descriptor, each to a buffer of at least the declared size. */
int vmk_MgmtUserCallbackInvokeInt(uint64_t handle, uint64_t reserved, uint64_t callbackId, int parameterCount, ...);

/* Releases the handle; it is never valid again. */
int vmk_MgmtUserDestroy(uint64_t handle);

#ifdef __cplusplus
}
#endif

#endif
