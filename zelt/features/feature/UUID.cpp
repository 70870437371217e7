/*
 * Turns a list of UUIDs that would suit a request into the index the drive gives one of them.
 * Callers first fill candidates through the add methods, some of which look at the drive's
 * attributes, and then ask getIndex, hasCandidateWithIndex or isSupportedUUID, which compare the
 * candidates with the map from readUUIDList. The order of adding matters to getIndex alone, which
 * takes the first match. The maps sit in a cache that all managers in the process share.
 */
#include "zelt/features/feature/UUID.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "zelt/core/Log.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/Identify.h"
#include "zelt/features/identify/NVMe_UUIDList.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace zelt::features::uuid {

namespace {

namespace attr = core::attributes;
using families::Role;

// Serial number to the drive's map, for the whole run. Made on first use and never cleared: a
// drive's UUID List is read once, whatever the outcome.
std::map<std::string, UUIDIndexMap>& cache() {
    static std::map<std::string, UUIDIndexMap> bySerial;
    return bySerial;
}

// Uses the role's value as an index, which works only while the table keeps the order of the Role
// enum.
std::string_view roleText(Role role) { return *families::roles()[size_t(role)].text; }

bool contains(const std::string& text, Role role) { return text.find(roleText(role)) != std::string::npos; }

bool isFamilyA(const std::string& product) {
    return contains(product, Role::FamilyA1) || contains(product, Role::FamilyA2);
}

bool isGeneric(const std::string& oem) { return oem == product_identifiers::korvanta_ssd::ProductStrings::Generic; }

} // namespace

// A null device counts as "attribute not set". The add methods rely on this: they dereference
// device only after a has() call returned true.
bool UUIDManager::has(const core::Attribute& definition) const {
    return device != nullptr && device->getAttributes().getBooleanAttribute(definition);
}

void UUIDManager::addCandidatesForLogId(uint8_t logId) {
    if (logId >= 0xC0) return; // vendor-specific: its owner adds the candidates
    candidates.insert(candidates.end(), {zeroUUID, vendorUUID, reversed(vendorUUID), ocpUUID, reversed(ocpUUID)});
}

void UUIDManager::addVendorCandidates() {
    candidates.push_back(vendorUUID);
    candidates.push_back(reversed(vendorUUID));
    if (!has(attr::KorvantaNVMe())) return;
    if (!has(attr::OCPSupported())) {
        candidates.push_back(zeroUUID);
        return;
    }
    const auto& attributes = device->getAttributes();
    const std::string product = attributes.getStringAttribute(attr::Product());
    const std::string oem = attributes.getStringAttribute(attr::OEM());
    // Products are matched by substring, OEM names here as a whole. A family A drive qualifies
    // with the generic OEM only, a family B drive with either of two.
    if ((isFamilyA(product) && isGeneric(oem)) ||
        (contains(product, Role::FamilyB) && (isGeneric(oem) || oem == roleText(Role::Pendar))))
        candidates.push_back(zeroUUID);
}

void UUIDManager::addOcpCandidates() {
    candidates.push_back(ocpUUID);
    candidates.push_back(reversed(ocpUUID));
    if (!has(attr::OCPSupported())) return;
    const auto& attributes = device->getAttributes();
    // The mirror of addVendorCandidates: on a generic family A drive with OCP support the zero
    // UUID goes with the vendor candidates, so it must not stand for OCP as well.
    if (isFamilyA(attributes.getStringAttribute(attr::Product())) &&
        isGeneric(attributes.getStringAttribute(attr::OEM())))
        return;
    candidates.push_back(zeroUUID);
}

void UUIDManager::addOemCandidates() {
    if (device != nullptr && contains(device->getAttributes().getStringAttribute(attr::OEM()), Role::OemCustomerC))
        candidates.push_back(zeroUUID);
}

UUIDIndexMap UUIDManager::readUUIDList() {
    if (device == nullptr) return {};
    const auto& attributes = device->getAttributes();
    if (attributes.getBooleanAttribute(attr::UUIDSupported())) {
        const std::string serial = attributes.getStringAttribute(attr::SerialNumber());
        if (cache().find(serial) == cache().end()) {
            // Entered before the request, so a drive whose Identify fails still gets a map in
            // which the zero UUID has index 0.
            UUIDIndexMap map{{zeroUUID, 0}};
            core::AttributeCollection request;
            request.add(core::Attribute(properties::ControllerNamespaceStructure(), uint8_t(0x17)));
            request.add(core::Attribute(properties::NamespaceId(), int32_t(0)));
            identify::Identify front(device, request);
            if (front.identify() == core::Status::completedSuccessfully()) {
                const auto entries = identify::nvme::UUIDList::getEntries(front.getIdentifyData());
                for (size_t i = 0; i < entries.size(); ++i) {
                    UUID uuid;
                    std::copy(std::begin(entries[i].uuid), std::end(entries[i].uuid), uuid.begin());
                    // Positions count from 1 because 0 belongs to the zero UUID: the first entry
                    // of the list gets index 1.
                    map[uuid] = uint8_t(i + 1); // a UUID listed twice keeps its later position
                }
            }
            cache().emplace(serial, std::move(map));
        }
    }
    // If UUIDSupported is not set, no request is sent and the map may be empty, without even the
    // zero UUID; getIndex then answers -1.
    return cache()[attributes.getStringAttribute(attr::SerialNumber())];
}

int UUIDManager::getIndex() {
    const UUIDIndexMap map = readUUIDList();
    // The candidates' order decides, not the drive's: with zero at 0 and the vendor UUID at 2, the
    // candidates vendor, reversed vendor, zero give 2.
    for (const UUID& candidate : candidates) {
        const auto found = map.find(candidate);
        if (found == map.end()) continue;
        ZELT_LOG(info) << "Found supportedUUID";
        return found->second;
    }
    ZELT_LOG(info) << "Could not find supportedUUID";
    return -1;
}

bool UUIDManager::hasCandidateWithIndex(uint8_t index) {
    const UUIDIndexMap map = readUUIDList();
    for (const UUID& candidate : candidates) {
        const auto found = map.find(candidate);
        // Looks at every candidate, not just the first match: in the same example both 2 and 0 are
        // accepted, although getIndex gives 2.
        if (found != map.end() && found->second == index) return true;
    }
    return false;
}

bool UUIDManager::isSupportedUUID(const UUID& uuid) {
    const UUIDIndexMap map = readUUIDList();
    if (map.find(uuid) == map.end()) return false;
    return std::find(candidates.begin(), candidates.end(), uuid) != candidates.end();
}

} // namespace zelt::features::uuid
