#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings {

// The code names and customer names are catalogue data; these stand until the model
// tables bring the maker's own.
const std::array<std::string, familyCount> familyCodeName = {
    "KVF001",
    "KVF002",
    "KVF003",
    "KVF004",
    "KVF005",
    "KVF006",
    "KVF007",
    "KVF008",
    "KVF009",
    "KVF010",
    "KVF011",
    "KVF012",
    "KVF013",
    "KVF014",
    "KVF015",
    "KVF016",
    "KVF017",
    "KVF018",
    "KVF019",
    "KVF020",
    "KVF021",
    "KVF022",
    "KVF023",
    "KVF024",
    "KVF025",
    "KVF026",
    "KVF027",
    "KVF028",
    "KVF029",
    "KVF030",
    "KVF031",
    "KVF032",
    "KVF033",
    "KVF034",
    "KVF035",
    "KVF036",
    "KVF037",
    "KVF038",
    "KVF039",
    "KVF040",
    "KVF041",
    "KVF042",
    "KVF043",
    "KVF044",
    "KVF045",
    "KVF046",
    "KVF047",
    "KVF048",
    "KVF049",
    "KVF050",
    "KVF051",
    "KVF052",
    "KVF053",
    "KVF054",
    "KVF055",
    "KVF056",
    "KVF057",
    "KVF058",
    "KVF059",
    "KVF060",
    "KVF061",
    "KVF062",
    "KVF063",
    "KVF064",
    "KVF065",
    "KVF066",
    "KVF067",
    "KVF068",
    "KVF069",
    "KVF070",
    "KVF071",
    "KVF072",
    "KVF073",
    "KVF074",
    "KVF075",
    "KVF076",
    "KVF077",
    "KVF078",
    "KVF079",
    "KVF080",
    "KVF081",
    "KVF082",
    "KVF083",
    "KVF084",
    "KVF085",
    "KVF086",
    "KVF087",
    "KVF088",
    "KVF089",
    "KVF090",
    "KVF091",
    "KVF092",
    "KVF093",
    "KVF094",
    "KVF095",
    "KVF096",
    "KVF097",
    "KVF098",
    "KVF099",
    "KVF100",
    "KVF101",
    "KVF102",
    "KVF103",
    "KVF104",
    "KVF105",
    "KVF106",
    "KVF107",
    "KVF108",
    "KVF109",
    "KVF110",
    "KVF111",
    "KVF112",
    "KVF113",
    "KVF114",
    "KVF115",
    "KVF116",
    "KVF117",
    "KVF118",
    "KVF119",
    "KVF120",
    "KVF121",
    "KVF122",
    "KVF123",
};

const std::string Generic = "Generic";
const std::array<std::string, oemCustomerCount> oemCustomer = {
    "OEMCustomer01",
    "OEMCustomer02",
    "OEMCustomer03",
    "OEMCustomer04",
    "OEMCustomer05",
    "OEMCustomer06",
    "OEMCustomer07",
    "OEMCustomer08",
    "OEMCustomer09",
    "OEMCustomer10",
    "OEMCustomer11",
    "OEMCustomer12",
    "OEMCustomer13",
    "OEMCustomer14",
    "OEMCustomer15",
    "OEMCustomer16",
    "OEMCustomer17",
    "OEMCustomer18",
    "OEMCustomer19",
    "OEMCustomer20",
    "OEMCustomer21",
    "OEMCustomer22",
    "Pendar",  // the OEM customer of the Identify Controller vendor area
    "QX",      // customer C of the UUID manager (placeholder); matched with "contains"
};

const std::string ATA = "ATA";
const std::string NVME = "NVME";
const std::string NVMe = "NVMe";
const std::string SCSI = "SCSI";
const std::string SXP = "SXP";
const std::string UART = "UART";
const std::array<const std::string*, 6> protocolWords = {&ATA, &NVME, &NVMe, &SCSI, &SXP, &UART};

const std::string AIC = "AIC";
const std::string AICx8 = "AICx8";
const std::string E1 = "E1";
const std::string E1L_18mm = "E1L_18mm";
const std::string E1S_15mm = "E1S_15mm";
const std::string E1S_9_5mm = "E1S_9_5mm";
const std::string E1_L_18mm = "E1_L_18mm";
const std::string E1_L_9_5mm = "E1_L_9_5mm";
const std::string E1_S = "E1_S";
const std::string E1_S_15mm = "E1_S_15mm";
const std::string E1_S_25mm = "E1_S_25mm";
const std::string E1_S_9_5mm = "E1_S_9_5mm";
const std::string E3_S = "E3_S";
const std::string E3_S_7_5mm = "E3_S_7_5mm";
const std::string EDSFF_1U_Long = "EDSFF_1U_Long";
const std::string EDSFF_3S = "EDSFF_3S";
const std::string EDSFF_Short = "EDSFF_Short";
const std::string M2 = "M2";
const std::string M_2 = "M_2";
const std::string M_2_110mm = "M_2_110mm";
const std::string M_2_2080 = "M_2_2080";
const std::string M_2_30mm = "M_2_30mm";
const std::string M_2_42mm = "M_2_42mm";
const std::string M_2_80mm = "M_2_80mm";
const std::string Ruler = "Ruler";
const std::string SFF = "SFF";
const std::string SFF_7mm = "SFF_7mm";
const std::string SiP = "SiP";
const std::string U_2 = "U_2";
const std::string U_2_15mm = "U_2_15mm";
const std::string _2230 = "_2230";
const std::string _2242 = "_2242";
const std::string _2280 = "_2280";
const std::string _2_5 = "_2_5";
const std::string _2_5in = "_2_5in";
const std::string _7mm = "_7mm";
const std::string x4_AIC = "x4_AIC";
const std::string x8 = "x8";
const std::string x8_AIC = "x8_AIC";
const std::array<const std::string*, 39> formFactorWords = {
    &AIC, &AICx8, &E1, &E1L_18mm, &E1S_15mm, &E1S_9_5mm,
    &E1_L_18mm, &E1_L_9_5mm, &E1_S, &E1_S_15mm, &E1_S_25mm, &E1_S_9_5mm,
    &E3_S, &E3_S_7_5mm, &EDSFF_1U_Long, &EDSFF_3S, &EDSFF_Short, &M2,
    &M_2, &M_2_110mm, &M_2_2080, &M_2_30mm, &M_2_42mm, &M_2_80mm,
    &Ruler, &SFF, &SFF_7mm, &SiP, &U_2, &U_2_15mm,
    &_2230, &_2242, &_2280, &_2_5, &_2_5in, &_7mm,
    &x4_AIC, &x8, &x8_AIC,
};

}  // namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings
