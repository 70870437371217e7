#include "CLI/ZeltInterface.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "CLI/ReplyConversion.h"
#include "CLI/cli.system/Configuration.h"
#include "zelt/connections/linux/connection_dll_linux/Connection_DLL_Linux.h"
#include "zelt/core/File.h"
#include "zelt/core/Globals.h"
#include "zelt/core/LoadTrust.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/interfaces/zelti/InstallLayout.h"

namespace cli {

namespace {

using framework::ErrorResult;
using zelt::core::Strings;

constexpr const char* kNotLoaded = "ZELT Interface not loaded";
constexpr const char* kReceiveFailure = "ZELT Interface failure receiving XML Response. ZELT Interface error code = ";

std::unique_ptr<ErrorResult> error(int code, const std::string& message) {
    return std::make_unique<ErrorResult>(code, message, "");
}

template <class Function>
Function bind(zelt::connections::dll::Connection& connection, const char* name) {
    return reinterpret_cast<Function>(connection.loadFunction(name));
}

} // namespace

ZeltInterface* ZeltInterface::getInstance() {
    static ZeltInterface instance;
    return &instance;
}

ZeltInterface::ZeltInterface() : configuration(system::startConfiguration()) {
    const zelt::core::Attribute pathKey = system::attributes::KorvantaSSDFeaturesPath();
    if (configuration.contains(pathKey)) {
        const std::string configured = configuration.getStringAttribute(pathKey);
        if (!configured.empty()) candidatePaths.push_back(configured);
        // "./" means the program's directory could not be read: never load from the working directory.
        const std::string programDirectory = zelt::core::getExecutableDirectory();
        if (!programDirectory.empty() && programDirectory[0] == '/') {
            candidatePaths.push_back(programDirectory + layout::featuresLibraryFileName);
        }
        candidatePaths.push_back(std::string(layout::installDirectory) + layout::featuresLibraryFileName);
    }
    loadError = load();
    // A refused debug log is the first fault of the run's start: whatever became of the library, the
    // drive commands end with it.
    if (const system::ConfigurationError& refusal = system::startLogging(); refusal.code != 0) {
        loadError = error(refusal.code, refusal.message);
    }
}

ZeltInterface::~ZeltInterface() {
    if (connection && connection->isOpen()) {
        if (auto unload = bind<ZeltUnloadFunction>(*connection, "Unload")) unload();
        (void)connection->close();
    }
    connection.reset();
}

std::unique_ptr<ErrorResult> ZeltInterface::getLoadError() const {
    if (!loadError) return nullptr;
    return std::make_unique<ErrorResult>(*loadError);
}

void ZeltInterface::unbind() {
    if (connection) (void)connection->close();
    sendXMLMessage = nullptr;
    receiveXMLMessage = nullptr;
    enableLoggerFunction = nullptr;
}

std::unique_ptr<ErrorResult> ZeltInterface::load() {
    bool opened = false;
    for (const std::string& path : candidatePaths) {
        if (!zelt::core::File::exists(path)) continue;
        // The plug-ins' rule: root's file in root's folders up to "/", loaded by the resolved path that
        // was checked, so that no link on the named path can be turned elsewhere in between. (The
        // connection opens a path; a descriptor's /proc name would add nothing under this rule.)
        std::string checked;
        if (const std::string why = zelt::core::loadRefusal(path, &checked); !why.empty()) {
            std::cerr << "Unable to load " << path << ". System error: " << why << std::endl;
            continue;
        }
        connection = std::make_unique<zelt::connections::dll::Connection>(checked);
        const zelt::core::Status status = connection->open();
        if (status == zelt::core::Status::completedSuccessfully()) {
            opened = true;
            break;
        }
        std::cerr << status.getMessage() << std::endl;
        (void)connection->close();
        connection.reset();
    }
    // The program's own log is judged and opened here, once the library is mapped (a log path that
    // names the library itself is then refused as code of this process) and before anything of it
    // runs but its constructors: the library is handed only a log the program accepted.
    system::startLogging();
    if (!opened)
        return error(1, std::string("Failed to find or load valid library: ") + layout::featuresLibraryFileName);

    const auto getVersion = bind<ZeltGetVerFunction>(*connection, "GetVer");
    if (getVersion == nullptr || getVersion() != ZELT_INTERFACE_VERSION) {
        unbind();
        return error(1, "Invalid ZELT Interface version.");
    }

    const auto registerDeviceManager = bind<ZeltRegisterDeviceManagerFunction>(*connection, "RegisterDeviceManager");
    const auto loadLibrary = bind<ZeltLoadFunction>(*connection, "Load");
    sendXMLMessage = bind<ZeltSendXMLMessageFunction>(*connection, "SendXMLMessage");
    receiveXMLMessage = bind<ZeltReceiveXMLMessageFunction>(*connection, "ReceiveXMLMessage");
    enableLoggerFunction = bind<ZeltEnableLoggerFunction>(*connection, "EnableLogger");
    const auto setLsiPath = bind<ZeltSetLSIPathFunction>(*connection, "SetLSIPath");
    const auto setLsi8Path = bind<ZeltSetLSIPathFunction>(*connection, "SetLSI_8_Path");
    if (loadLibrary == nullptr || registerDeviceManager == nullptr || sendXMLMessage == nullptr ||
        receiveXMLMessage == nullptr) {
        unbind();
        return error(1, "Failed to load ZELT Interface functions.");
    }

    registerDeviceManager(deviceManager);
    loadLibrary(1);

    std::unique_ptr<ErrorResult> result;
    if (enableLoggerFunction != nullptr) result = enableLogger();

    if (setLsiPath != nullptr && isLSIAdapterEnabled()) {
        for (const std::string& path : lsiPaths) setLsiPath(path.data(), path.size());
        if (setLsi8Path != nullptr) {
            for (const std::string& path : lsi8Paths) setLsi8Path(path.data(), path.size());
        }
    }
    return result;
}

std::unique_ptr<ErrorResult> ZeltInterface::enableLogger() {
    // The path the program's log judged and opened, never one it refused (the constructor makes
    // the refusal the load error).
    if (!system::logSwitchedOn(configuration) || !zelt::core::log::isEnabled()) return nullptr;
    const std::string logFile = zelt::core::log::getFileName();
    if (enableLoggerFunction(logFile.data(), logFile.size(), 0, 0) == ZELT_ENABLE_LOGGER_FILE_REFUSED) {
        const system::ConfigurationError refusal = system::logFileRefusal(logFile, "the features library refused it");
        return error(refusal.code, refusal.message);
    }
    return nullptr;
}

void ZeltInterface::updateLogger() {
    if (enableLoggerFunction != nullptr &&
        Strings::equals(configuration.getStringAttribute(system::attributes::EnableLog()), "false", true)) {
        enableLoggerFunction("", 0, 0, 1);
    }
}

bool ZeltInterface::isLSIAdapterEnabled() const {
    return Strings::equals(configuration.getStringAttribute(system::attributes::EnableLSIAdapter()), "true", true);
}

std::unique_ptr<ErrorResult> ZeltInterface::sendRequest(const zelt::core::xml::XmlObject& request,
                                                        ssd::ParsedReply& reply, zelt::core::Status& status) {
    const std::string text = Strings::toString(request);
    if (sendXMLMessage == nullptr) return error(1, kNotLoaded);
    uint64_t handle = 0;
    sendXMLMessage(text.data(), text.size(), &handle);
    return receiveResponse(handle, reply, status);
}

std::unique_ptr<ErrorResult> ZeltInterface::receiveResponse(uint64_t handle, ssd::ParsedReply& reply,
                                                            zelt::core::Status& status) {
    return receiveWith(receiveXMLMessage, handle, reply, status);
}

std::unique_ptr<ErrorResult> ZeltInterface::receiveWith(ZeltReceiveXMLMessageFunction receive, uint64_t handle,
                                                        ssd::ParsedReply& reply, zelt::core::Status& status,
                                                        uint64_t largestReply) {
    if (receive == nullptr) return error(1, kNotLoaded);
    // The reply is received straight into its text: one zero-filled allocation of the size the
    // library names, none before it has named one.
    std::string buffer;
    bool haveBuffer = false;
    uint64_t length = 0;
    int result = receive(handle, nullptr, &length);
    if (result == ZELT_RECEIVE_BUFFER_TOO_SMALL) {
        // The size comes from the library: bounded before anything is allocated for it.
        if (length > largestReply) {
            ZELT_LOG(error) << "Reply size " << length << " refused; at most " << largestReply << " bytes";
            return error(2, kReceiveFailure + Strings::toString(int32_t(result)));
        }
        haveBuffer = length > 0;
        buffer.assign(size_t(length), '\0');
        result = receive(handle, haveBuffer ? buffer.data() : nullptr, &length);
    }
    if (result != 0 || !haveBuffer) return error(2, kReceiveFailure + Strings::toString(int32_t(result)));
    // Never more than the buffer holds, whatever length the library wrote.
    buffer.resize(size_t(std::min<uint64_t>(length, buffer.size())));
    // The handler converts this same reply next: it is handed on with its tree, parsed once.
    reply = ssd::parseReply(std::move(buffer));
    if (!reply.tree) return error(3, ssd::invalidReplyMessage);
    return checkResponseStatus(*reply.tree, status);
}

// The same rules as every reply operation's status check, so that a code the bridge lets pass
// is one that no data object's check refuses.
std::unique_ptr<ErrorResult> ZeltInterface::checkResponseStatus(const zelt::core::xml::XmlElement& reply,
                                                                zelt::core::Status& status) {
    return ssd::responseStatusToErrorResult(ssd::excludedProperties, reply, status);
}

} // namespace cli
