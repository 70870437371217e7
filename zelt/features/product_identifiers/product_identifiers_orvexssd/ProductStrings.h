#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Text constants that the product identifier and the model tables assign to a drive's
// "Product", "OEM", "ProductProtocol" and "FormFactor" attributes. Other units name these groups
// ProductNames, ProductWords, FamilyNames, OemNames, ProtocolNames, FormFactorNames and
// product_names; all of them mean the constants below.
//
// They are constant-initialised views of string literals: they exist before any code runs, so a
// table in any translation unit may refer to them during static initialisation, and callers build
// a std::string where they need one.
//
// The code names, customer names and client-drive texts are invented placeholders in the forms
// the catalogue fixes (lengths, letters and digits only, and which names begin or contain which),
// not the maker's data. "Generic", "Pendar", the protocol words and the form-factor words are the
// system's own texts.
namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings {

inline constexpr std::size_t familyCount = 123;
inline constexpr std::size_t oemCustomerCount = 24;

// Product code names of the model-table families: index 0 is family 001.
inline constexpr std::array<std::string_view, familyCount> familyCodeName = {
    "ThouzaSeirdx", // 001
    "NeinbePi", // 002
    "VamdrunBulskx", // 003
    "FolfouTa", // 004
    "TrarBrirhai", // 005
    "ReidKeiduGr", // 006
    "KrikrVovr", // 007
    "LudoumgKrai", // 008
    "GeilPokdaVe", // 009
    "MuxvoxfNai", // 010
    "VamdrunBenskuBo", // 011
    "BroubreReit", // 012
    "VrokraPouthGr", // 013
    "SonvrPaxto", // 014
    "BrodussTha", // 015
    "DethgrGaithKrandaKr", // 016
    "VrothBait", // 017
    "FoutGrefei", // 018
    "MaikthaTru", // 019
    "DethgrGruthtax", // 020
    "DethgrDrerix", // 021
    "VroktrFouth", // 022
    "TraimKrim", // 023
    "TaixtTestamSkekVraxr", // 024
    "DethgrKrirsaThathmVr", // 025
    "NaimfNithpFaithKevraiBrusou", // 026
    "ThovDemteSta", // 027
    "ThovDemteStaGevr", // 028
    "VamdrunGrorBosleix", // 029
    "DethgrSkasx", // 030
    "RaxsSaixzeSixnux", // 031
    "DrouxdeTh", // 032
    "BrormaReimsa", // 033
    "VrokraSkix", // 034
    "ZailthPamtai", // 035
    "DraFoutGrefei", // 036
    "KraiVroutx", // 037
    "KuthouDreiHe", // 038
    "SurtonzBe", // 039
    "PerlekfBod", // 040
    "Bresdidx", // 041
    "Vrokra", // 042
    "FoutGrefeiBri", // 043
    "GreislSt", // 044
    "SesbusTheiTho", // 045
    "VamdrunMokvaiZaix", // 046
    "TeikTrek", // 047
    "BreimkKr", // 048
    "StaxseBro", // 049
    "LounsikSko", // 050
    "DrainBrou", // 051
    "Gosthix", // 052
    "ThuthGro", // 053
    "TemfasVunska", // 054
    "RaikbFe", // 055
    "VamdrunRensku", // 056
    "VrokraMurrex", // 057
    "VesminoBrai", // 058
    "HakdoVoulba", // 059
    "KethrRithVax", // 060
    "SkoxkTru", // 061
    "GreirdrBu", // 062
    "FouxnZeth", // 063
    "SounnoHurtx", // 064
    "GreithTonp", // 065
    "FeisSultre", // 066
    "Vromtra", // 067
    "DethgrHerki", // 068
    "LarnoulPire", // 069
    "TrasvarTr", // 070
    "BreilmNei", // 071
    "SkuknaiMein", // 072
    "TrakGrorDr", // 073
    "KrokDrouldx", // 074
    "TheraitRai", // 075
    "DraiBaiskVri", // 076
    "DethgrStinkoux", // 077
    "Bithsti", // 078
    "VamdrunSkarniTh", // 079
    "DokskZeilf", // 080
    "BroulbrKro", // 081
    "VamdrunGreth", // 082
    "VamdrunBoxzux", // 083
    "VamdrunDrulleix", // 084
    "KaitRurtrotx", // 085
    "VamdrunMeimtSt", // 086
    "SkafokzSk", // 087
    "VrervDropa", // 088
    "VamdrunDeikgx", // 089
    "DethgrGeiltBot", // 090
    "VamdrunFeisVai", // 091
    "DirzaiZerkr", // 092
    "SkoukbFulrSt", // 093
    "BrerTrikx", // 094
    "SteixLakou", // 095
    "SargTaix", // 096
    "Dethgr", // 097
    "VamdrunBavra", // 098
    "StomsHuklo", // 099
    "ThugSusulm", // 100
    "FoutGrefeiVeis", // 101
    "StolVourbRei", // 102
    "VoutRothbr", // 103
    "Stourskx", // 104
    "Leivals", // 105
    "StogreDre", // 106
    "VamdrunGrou", // 107
    "SaingeKurkix", // 108
    "TaimpZu", // 109
    "DethgrThuxsx", // 110
    "VamdrunDreiknDr", // 111
    "VamdrunNaitDra", // 112
    "DethgrSaxha", // 113
    "NengVra", // 114
    "KrulpiTrenlo", // 115
    "NeivraTinst", // 116
    "VrektMo", // 117
    "MekitFai", // 118
    "BraizFi", // 119
    "KrouDrourTre", // 120
    "Vamdrun", // 121
    "NistHix", // 122
    "BraiBrakb", // 123
};

inline constexpr std::string_view Generic = "Generic";

// OEM customers. Index 22 is the customer of the Identify Controller vendor area; index 23 is
// the UUID manager's further customer (two capitals, matched with "contains").
inline constexpr std::array<std::string_view, oemCustomerCount> oemCustomer = {
    "Tarvre", // 0
    "Vroukt", // 1
    "Zan", // 2
    "Drouzei", // 3
    "Moukro", // 4
    "Peikpo", // 5
    "Narik", // 6
    "Kousbra", // 7
    "Vrelresk", // 8
    "Thosfei", // 9
    "Bekninir", // 10
    "Zeimgri", // 11
    "Brikbixs", // 12
    "Saildoth", // 13
    "Sterh", // 14
    "Foubrei", // 15
    "Feixth", // 16
    "Skoulz", // 17
    "Postait", // 18
    "Steing", // 19
    "Drerfou", // 20
    "Tenpoxze", // 21
    "Pendar", // 22
    "QX", // 23
};

// Protocol words ("NVME" and "NVMe" are two constants).
inline constexpr std::string_view ATA = "ATA";
inline constexpr std::string_view NVME = "NVME";
inline constexpr std::string_view NVMe = "NVMe";
inline constexpr std::string_view SCSI = "SCSI";
inline constexpr std::string_view SXP = "SXP";
inline constexpr std::string_view UART = "UART";
inline constexpr std::array<std::string_view, 6> protocolWords = {ATA, NVME, NVMe, SCSI, SXP, UART};

// Form-factor words.
inline constexpr std::string_view AIC = "AIC";
inline constexpr std::string_view AICx8 = "AICx8";
inline constexpr std::string_view E1 = "E1";
inline constexpr std::string_view E1L_18mm = "E1L_18mm";
inline constexpr std::string_view E1S_15mm = "E1S_15mm";
inline constexpr std::string_view E1S_9_5mm = "E1S_9_5mm";
inline constexpr std::string_view E1_L_18mm = "E1_L_18mm";
inline constexpr std::string_view E1_L_9_5mm = "E1_L_9_5mm";
inline constexpr std::string_view E1_S = "E1_S";
inline constexpr std::string_view E1_S_15mm = "E1_S_15mm";
inline constexpr std::string_view E1_S_25mm = "E1_S_25mm";
inline constexpr std::string_view E1_S_9_5mm = "E1_S_9_5mm";
inline constexpr std::string_view E3_S = "E3_S";
inline constexpr std::string_view E3_S_7_5mm = "E3_S_7_5mm";
inline constexpr std::string_view EDSFF_1U_Long = "EDSFF_1U_Long";
inline constexpr std::string_view EDSFF_3S = "EDSFF_3S";
inline constexpr std::string_view EDSFF_Short = "EDSFF_Short";
inline constexpr std::string_view M2 = "M2";
inline constexpr std::string_view M_2 = "M_2";
inline constexpr std::string_view M_2_110mm = "M_2_110mm";
inline constexpr std::string_view M_2_2080 = "M_2_2080";
inline constexpr std::string_view M_2_30mm = "M_2_30mm";
inline constexpr std::string_view M_2_42mm = "M_2_42mm";
inline constexpr std::string_view M_2_80mm = "M_2_80mm";
inline constexpr std::string_view Ruler = "Ruler";
inline constexpr std::string_view SFF = "SFF";
inline constexpr std::string_view SFF_7mm = "SFF_7mm";
inline constexpr std::string_view SiP = "SiP";
inline constexpr std::string_view U_2 = "U_2";
inline constexpr std::string_view U_2_15mm = "U_2_15mm";
inline constexpr std::string_view _2230 = "_2230";
inline constexpr std::string_view _2242 = "_2242";
inline constexpr std::string_view _2280 = "_2280";
inline constexpr std::string_view _2_5 = "_2_5";
inline constexpr std::string_view _2_5in = "_2_5in";
inline constexpr std::string_view _7mm = "_7mm";
inline constexpr std::string_view x4_AIC = "x4_AIC";
inline constexpr std::string_view x8 = "x8";
inline constexpr std::string_view x8_AIC = "x8_AIC";
inline constexpr std::array<std::string_view, 39> formFactorWords = {
    AIC,       AICx8,      E1,       E1L_18mm,   E1S_15mm,      E1S_9_5mm, E1_L_18mm,   E1_L_9_5mm, E1_S,   E1_S_15mm,
    E1_S_25mm, E1_S_9_5mm, E3_S,     E3_S_7_5mm, EDSFF_1U_Long, EDSFF_3S,  EDSFF_Short, M2,         M_2,    M_2_110mm,
    M_2_2080,  M_2_30mm,   M_2_42mm, M_2_80mm,   Ruler,         SFF,       SFF_7mm,     SiP,        U_2,    U_2_15mm,
    _2230,     _2242,      _2280,    _2_5,       _2_5in,        _7mm,      x4_AIC,      x8,         x8_AIC,
};

// The product identifier's own names, beyond the tables: the code names that the serial-number
// rules assign (rules R1a, R1b, R2 to R12, R14 and R15, in that order), the two client drives'
// code names, and the client product codes with their marketing strings. A client product code is
// the two characters of the vendor block's product field, so each is two upper-case letters.
inline constexpr std::array<std::string_view, 15> serialRuleCodeName = {
    "RothleGa", // R1a
    "BaxdHesothx", // R1b
    "NoxgrPil", // R2
    "PorburFeszx", // R3
    "FithskMuthv", // R4
    "RexdeikBu", // R5
    "VilmaSer", // R6
    "ZouthDexk", // R7
    "KraixvKreix", // R8
    "Maimkilx", // R9
    "FaixDra", // R10
    "TrokbroBrai", // R11
    "RedrSko", // R12
    "HekgGeisuk", // R14
    "KourbrVe", // R15
};
inline constexpr std::array<std::string_view, 2> clientCodeName = {"HoxloTh", "DilseNe"};
inline constexpr std::array<std::string_view, 2> clientProductCode = {"VB", "VG"};
inline constexpr std::array<std::string_view, 2> clientMarketingString = {"Korvanta Bramuxv Client SSD",
                                                                          "Korvanta Gestut Client SSD"};

} // namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings
