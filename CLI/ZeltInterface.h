#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CLI/ReplyConversion.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Status.h"
#include "zelt/core/xml/XmlElement.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/zelti/ZeltInterfaceLibrary.h"

namespace zelt::connections::dll {
class Connection;
}

namespace cli {

// The features-library bridge: finds, opens, version-checks and binds the features library at
// start-up, keeps what went wrong as the load error, and carries every drive command's request
// and reply. One per process; the first getInstance loads the library, exit closes it.
class ZeltInterface {
public:
    static ZeltInterface* getInstance();
    ~ZeltInterface();

    ZeltInterface(const ZeltInterface&) = delete;
    ZeltInterface& operator=(const ZeltInterface&) = delete;

    // A new copy of the load error (same code and message, owned by the caller), or null when the
    // library loaded and its debug log was set up. A refused debug log (system::startLogging) is
    // the load error whatever became of the library. Every drive command returns it instead of running.
    std::unique_ptr<framework::ErrorResult> getLoadError() const;

    // With the configuration's EnableLog "false" tells the library to stop its debug log.
    void updateLogger();
    // EnableLSIAdapter of the configuration is "true" (any case).
    bool isLSIAdapterEnabled() const;

    // One exchange: writes the request as XML text, sends it and collects the reply. Null on
    // success: `reply` holds the reply text and its tree, and `status` the reply's status (untouched
    // when the reply has no single status object). Otherwise an error result owned by the caller:
    // 1 library not loaded, 2 the receive call failed, 3 the reply reports a failure or is not XML.
    std::unique_ptr<framework::ErrorResult> sendRequest(const zelt::core::xml::XmlObject& request,
                                                        ssd::ParsedReply& reply, zelt::core::Status& status);
    // The receiving half of sendRequest, for the handle that SendXMLMessage wrote.
    std::unique_ptr<framework::ErrorResult> receiveResponse(uint64_t handle, ssd::ParsedReply& reply,
                                                            zelt::core::Status& status);
    // The receiving protocol run with any receive function (the drive feature has an entry of its
    // own): a call without a buffer; on 8 one more with a zero-filled buffer of the size named,
    // whatever that size (above largestReply, maximumReplySize unless a test names a smaller
    // bound, nothing is allocated and it fails with 8); then the reply's parse and status check.
    // 1 without a function, 2 when the last call did not deliver a reply; the reply is untouched then.
    static std::unique_ptr<framework::ErrorResult> receiveWith(ZeltReceiveXMLMessageFunction receive, uint64_t handle,
                                                               ssd::ParsedReply& reply, zelt::core::Status& status,
                                                               uint64_t largestReply = maximumReplySize);
    // Reads the one status object (category "status") among the root and its direct children into
    // `status`; error code 3 when its Code is not 0. Null when there is no single status object.
    static std::unique_ptr<framework::ErrorResult> checkResponseStatus(const zelt::core::xml::XmlElement& reply,
                                                                       zelt::core::Status& status);

    // The reply sizes the bridge accepts; a larger one is refused before anything is allocated.
    static constexpr uint64_t maximumReplySize = uint64_t(1) << 30;

private:
    ZeltInterface();

    // The start-up sequence; its result becomes the load error.
    std::unique_ptr<framework::ErrorResult> load();
    // Hands the library the program's debug log when it is on (its path as judged and opened);
    // nothing when EnableLog is not "true" or the log was refused.
    std::unique_ptr<framework::ErrorResult> enableLogger();
    // Drops the library: closed, nothing of it bound.
    void unbind();

    // The run's settings (system::startConfiguration), read once at start.
    const zelt::core::AttributeCollection& configuration;
    void* deviceManager = nullptr;
    std::vector<std::string> candidatePaths;
    std::vector<std::string> lsiPaths;
    std::vector<std::string> lsi8Paths;
    std::unique_ptr<zelt::connections::dll::Connection> connection;

    // The load error; the bridge keeps it and every caller gets a copy of its own.
    std::unique_ptr<framework::ErrorResult> loadError;

    ZeltSendXMLMessageFunction sendXMLMessage = nullptr;
    ZeltReceiveXMLMessageFunction receiveXMLMessage = nullptr;
    ZeltEnableLoggerFunction enableLoggerFunction = nullptr;
};

} // namespace cli
