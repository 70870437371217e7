#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "zelt/core/Status.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/device/ProductIdentifier.h"

namespace zelt::features::product_identifiers::korvanta_ssd {

// The maker's product identifier: after the protocol identifiers have stored a drive's identify
// attributes it runs the model tables, the client-drive and serial-number fallbacks and the re-SKU
// step, and derives the maker flags, capability flags and link values. It keeps no state but its
// priority, reports no error and writes nothing but the device's attributes.
class ProductIdentifier : public zelt::core::ProductIdentifier {
public:
    ProductIdentifier();
    ~ProductIdentifier() override;

    // Always success; every finding is an attribute of the device. Throws only std::bad_alloc.
    zelt::core::Status identify(zelt::core::Device& device) const override;
    std::unique_ptr<zelt::core::ProductIdentifier> clone() const override;
    using zelt::core::ProductIdentifier::copyFrom;
    // The base copy and nothing else.
    virtual void copyFrom(const ProductIdentifier& other);

    // Client drives: the effects log, then the vendor block of the vendor-unique read; writes
    // nothing before "SMI" and never clears an attribute.
    void detectClientSSDs(zelt::core::Device& device) const;
    // Older product lines, from the layout of an 18-character serial number.
    void detectSerialNumber(zelt::core::Device& device) const;

private:
    // The same with the "SerialNumber" text identify has already read.
    void detectSerialNumber(zelt::core::Device& device, const std::string& serial) const;
};

// The family groups that identify's derived flags test "Product" against.
enum class ProductGroup : std::uint8_t {
    Smi,
    Opal,
    RemoteErase,
    Gen3Sata,
    Telemetry,
    NVMe,
    ParsingException,
    DualPort
};

// Whether product belongs to the group by the group's own test: exact and case-sensitive against
// the families' code names, and for Gen3 SATA and NVMe also the group's contains or prefix test,
// ignoring case. The parsing exception's OEM condition and the remote-erase group's place inside
// the Opal group are identify's.
bool belongsTo(ProductGroup group, std::string_view product);

namespace client_detection {

// The vendor-unique read's effects entry (admin opcode C2h, bytes 776 to 779 of the effects log),
// four little-endian bytes. True when the command is supported and changes neither content,
// namespaces nor capabilities, and needs no particular submission or execution order; fewer than
// four bytes: false.
bool vendorReadIsHarmless(std::span<const std::uint8_t> entry);

// What detection does once the gate has passed: the vendor-unique read and the vendor block's
// attributes. Sends one command; stops quietly at every failed test.
void readVendorBlock(zelt::core::Device& device);

} // namespace client_detection

namespace serial_rules {

// One rule line: the product code, the form-factor codes that choose the line (empty: any), and
// what it sets after the maker flag (an empty text or false: not touched).
struct Rule {
    std::string_view code;
    std::string_view formFactors;
    bool lsi;
    std::string_view codeName;
    std::string_view marketingString;
};

// The lines in the order they are tested; rule 1 has two lines.
std::span<const Rule> rules();

// The only length of serial number the rules look at.
inline constexpr std::size_t serialLength = 18;

} // namespace serial_rules

} // namespace zelt::features::product_identifiers::korvanta_ssd
