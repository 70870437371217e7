/* The C interface of the features library: the functions the bridge looks up by name, with
 * their argument and result types. Texts travel as a pointer and a byte count, no NUL counted. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* GetVer must answer this, else the library is not used. */
#define ZELT_INTERFACE_VERSION 20000400ULL
/* ReceiveXMLMessage: the buffer is too small; the length now holds the size needed. */
#define ZELT_RECEIVE_BUFFER_TOO_SMALL 8
/* EnableLogger: the log file was refused. */
#define ZELT_ENABLE_LOGGER_FILE_REFUSED 6

typedef uint64_t (*ZeltGetVerFunction)(void);
typedef int (*ZeltRegisterDeviceManagerFunction)(void* deviceManager);
typedef int (*ZeltLoadFunction)(int mode);
/* (log file, length, 0, 0) starts the library's debug log; ("", 0, 0, 1) stops it. */
typedef int (*ZeltEnableLoggerFunction)(const char* logFile, uint64_t length, int level, int stop);
typedef int (*ZeltSetLSIPathFunction)(const char* path, uint64_t length);
/* Writes the handle under which the reply is collected. */
typedef int (*ZeltSendXMLMessageFunction)(const char* request, uint64_t length, uint64_t* handle);
/* Called first with a null buffer and length 0: 8 and the size needed; then with a buffer of that
 * size: 0 and the reply's byte count. Any other result is a failure code. */
typedef int (*ZeltReceiveXMLMessageFunction)(uint64_t handle, char* buffer, uint64_t* length);
typedef int (*ZeltUnloadFunction)(void);

/* What a features library exports. */
uint64_t GetVer(void);
int RegisterDeviceManager(void* deviceManager);
int Load(int mode);
int EnableLogger(const char* logFile, uint64_t length, int level, int stop);
int SetLSIPath(const char* path, uint64_t length);
int SetLSI_8_Path(const char* path, uint64_t length);
int SendXMLMessage(const char* request, uint64_t length, uint64_t* handle);
int ReceiveXMLMessage(uint64_t handle, char* buffer, uint64_t* length);
int Unload(void);

#ifdef __cplusplus
}
#endif
