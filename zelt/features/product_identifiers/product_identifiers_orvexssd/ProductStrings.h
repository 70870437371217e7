#pragma once

#include <array>
#include <string>

// Text constants that the product identifier and the model tables assign to a drive's
// "Product", "OEM", "ProductProtocol" and "FormFactor" attributes. They are built once during
// static initialisation and only read afterwards. Other units name these groups
// ProductNames, ProductWords, FamilyNames, OemNames, ProtocolNames and FormFactorNames;
// all of them mean the constants below.
namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings {

inline constexpr std::size_t familyCount = 123;
inline constexpr std::size_t oemCustomerCount = 24;

// Product code names of the model-table families: index 0 is family 001.
extern const std::array<std::string, familyCount> familyCodeName;

extern const std::string Generic;
extern const std::array<std::string, oemCustomerCount> oemCustomer;

// Protocol words ("NVME" and "NVMe" are two constants).
extern const std::string ATA;
extern const std::string NVME;
extern const std::string NVMe;
extern const std::string SCSI;
extern const std::string SXP;
extern const std::string UART;
extern const std::array<const std::string*, 6> protocolWords;

// Form-factor words.
extern const std::string AIC;
extern const std::string AICx8;
extern const std::string E1;
extern const std::string E1L_18mm;
extern const std::string E1S_15mm;
extern const std::string E1S_9_5mm;
extern const std::string E1_L_18mm;
extern const std::string E1_L_9_5mm;
extern const std::string E1_S;
extern const std::string E1_S_15mm;
extern const std::string E1_S_25mm;
extern const std::string E1_S_9_5mm;
extern const std::string E3_S;
extern const std::string E3_S_7_5mm;
extern const std::string EDSFF_1U_Long;
extern const std::string EDSFF_3S;
extern const std::string EDSFF_Short;
extern const std::string M2;
extern const std::string M_2;
extern const std::string M_2_110mm;
extern const std::string M_2_2080;
extern const std::string M_2_30mm;
extern const std::string M_2_42mm;
extern const std::string M_2_80mm;
extern const std::string Ruler;
extern const std::string SFF;
extern const std::string SFF_7mm;
extern const std::string SiP;
extern const std::string U_2;
extern const std::string U_2_15mm;
extern const std::string _2230;
extern const std::string _2242;
extern const std::string _2280;
extern const std::string _2_5;
extern const std::string _2_5in;
extern const std::string _7mm;
extern const std::string x4_AIC;
extern const std::string x8;
extern const std::string x8_AIC;
extern const std::array<const std::string*, 39> formFactorWords;

}  // namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings
