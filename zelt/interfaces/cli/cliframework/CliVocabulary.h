#pragma once

// The fixed words of the command-line tool: verbs, the standard option parts,
// output-type words, esxcli fragments, result and help words, message formats
// and the value words of the drive commands.
//
// Every constant is constant-initialised (constexpr): it holds its value from
// the moment the program is loaded, so features in other translation units
// may copy them from their own static initialisers in any order.

#include "zelt/interfaces/cli/cliframework/CommandSpec.h"

namespace cli::framework {

// A prebuilt option or property part as constant data. It converts to a
// CommandSpecPart wherever one is expected (addOption, addProperty, ...);
// its fields come in the order of CommandSpecPart.
struct CommandSpecPartConstant {
    const char* name;
    bool required;
    const char* values;
    bool valueRequired;
    const char* description;
    const char* shortName;
    bool noValue;
    bool given;

    // withDescription false leaves the help text out (see FeatureBase::getPathsWithoutHelpTexts).
    CommandSpecPart toPart(bool withDescription = true) const {
        CommandSpecPart part;
        part.name = name;
        part.required = required;
        part.values = values;
        part.valueRequired = valueRequired;
        if (withDescription) part.description = description;
        part.shortName = shortName;
        part.noValue = noValue;
        part.given = given;
        return part;
    }

    operator CommandSpecPart() const { return toPart(); }
};

// ---- Framework words -------------------------------------------------------

inline constexpr const char* VERB_SHOW = "show";
inline constexpr const char* VERB_START = "start";
inline constexpr const char* VERB_CREATE = "create";
inline constexpr const char* VERB_DUMP = "dump";
inline constexpr const char* VERB_SET = "set";
inline constexpr const char* VERB_LOAD = "load";
inline constexpr const char* VERB_DELETE = "delete";
inline constexpr const char* VERB_HELP = "help";
inline constexpr const char* VERB_VERSION = "version";
inline constexpr const char* VERB_RESET = "reset";

inline constexpr const char* SUCCESS_TEXT = "Success";
inline constexpr const char* SOURCE_OPTION_NAME = "-source";

// Columns: name, required, values, valueRequired, description, shortName, noValue, given.
inline constexpr CommandSpecPartConstant OPTION_ALL{"-all", false, "",   false, "Display all possible attributes.",
                                                    "-a",   true,  false};
inline constexpr CommandSpecPartConstant OPTION_DISPLAY{
    "-display", false, "Property1,...", true, "Specify which attributes are displayed.", "-d", false, false};
inline constexpr CommandSpecPartConstant OPTION_WAIT{
    "-wait", false, "", false, "Wait for the command to finish before returning.", "-w", true, false};
inline constexpr CommandSpecPartConstant OPTION_FORCE{"-force", false, "",   false, "Force the operation",
                                                      "-f",     true,  false};
inline constexpr CommandSpecPartConstant OPTION_SILENT{"-silent",          false, "",   false,
                                                       "Silent operation", "-s",  true, false};
inline constexpr CommandSpecPartConstant OPTION_EXAMINE{"-examine", false, "",   false, "Examine the source file",
                                                        "-x",       true,  false};
inline constexpr CommandSpecPartConstant OPTION_SOURCE{SOURCE_OPTION_NAME,         false, "path", true,
                                                       "Path to the source file.", "",    false,  false};
inline constexpr CommandSpecPartConstant OPTION_SOURCE_REQUIRED{SOURCE_OPTION_NAME,         true, "path", true,
                                                                "Path to the source file.", "",   false,  false};
inline constexpr CommandSpecPartConstant OPTION_DESTINATION{
    "-destination", false, "path", true, "Path to the destination file.", "", false, false};
inline constexpr CommandSpecPartConstant OPTION_DESTINATION_REQUIRED{
    "-destination", true, "path", true, "Path to the destination file.", "", false, false};
inline constexpr CommandSpecPartConstant OPTION_OUTPUT{
    "-output",
    false,
    "text|nvmxml|json",
    true,
    "Change the output format. One of \"text\", \"nvmxml\" or \"json\".",
    "-o",
    false,
    false};
inline constexpr CommandSpecPartConstant OPTION_OUTPUT_CSV{
    "-output",
    false,
    "text|nvmxml|json|csv",
    true,
    "Change the output format. One of \"text\", \"nvmxml\", \"json\" or \"csv\".",
    "-o",
    false,
    false};
inline constexpr CommandSpecPartConstant OPTION_HELP{"-help", false, "",   false, "Display help for the command.",
                                                     "-h",    false, false};
inline constexpr CommandSpecPartConstant PROPERTY_VERB{
    "verb", false, "verb", true, "Commands with verb to show help on.", "", false, false};
inline constexpr CommandSpecPartConstant PROPERTY_NAME{"Name", false, "name", true, "Commands to show help on.",
                                                       "",     false, false};

// Value words of the drive commands: the two "SetGetType" values and the
// select words, in the order whose position is the select value.
inline constexpr const char* VALUE_SET = "set";
inline constexpr const char* VALUE_GET = "get";
inline constexpr const char* VALUE_CURRENT = "current";
inline constexpr const char* VALUE_DEFAULT = "default";
inline constexpr const char* VALUE_SAVED = "saved";
inline constexpr const char* VALUE_CAPABILITIES = "capabilities";

// ---- Result words ------------------------------------------------------------

inline constexpr const char* OUTPUT_TYPE_TEXT = "text";
inline constexpr const char* OUTPUT_TYPE_NVMXML = "nvmxml";
inline constexpr const char* OUTPUT_TYPE_ESX = "esx";
inline constexpr const char* OUTPUT_TYPE_JSON = "json";
inline constexpr const char* OUTPUT_TYPE_CSV = "csv";

// The esxcli structured-output document: header, element fragments, end.
// The namespace is the one published for the platform's esxcli output.
inline constexpr const char* ESX_OUTPUT_BEGIN =
    "<?xml version=\"1.0\"?><output xmlns=\"http://www.vmware.com/Products/ESX/5.0/esxcli/\">";
inline constexpr const char* ESX_OUTPUT_END = "</output>";
inline constexpr const char* ESX_LIST_STRING_BEGIN = "<list type=\"string\">";
inline constexpr const char* ESX_LIST_STRUCTURE_BEGIN = "<list type=\"structure\">";
inline constexpr const char* ESX_LIST_END = "</list>";
inline constexpr const char* ESX_STRING_BEGIN = "<string>";
inline constexpr const char* ESX_STRING_END = "</string>";
inline constexpr const char* ESX_STRUCTURE_KEY_VALUE_BEGIN = "<structure typeName=\"KeyValue\">";
inline constexpr const char* ESX_STRUCTURE_BEGIN_FORMAT = "<structure typeName=\"%s\">";
inline constexpr const char* ESX_STRUCTURE_END = "</structure>";
inline constexpr const char* ESX_FIELD_ATTRIBUTE_NAME_BEGIN = "<field name=\"Attribute Name\">";
inline constexpr const char* ESX_FIELD_VALUE_BEGIN = "<field name=\"Value\">";
inline constexpr const char* ESX_FIELD_BEGIN_FORMAT = "<field name=\"%s\">";
inline constexpr const char* ESX_FIELD_END = "</field>";

inline constexpr const char* NO_RESULTS_TEXT = "No results";
inline constexpr const char* RESULT_NAME = "Result";
inline constexpr const char* ERROR_NAME = "Error";
inline constexpr const char* ERROR_DESCRIPTION_NAME = "Error_Description";
inline constexpr const char* ERROR_TYPE_NAME = "Type";
inline constexpr const char* JSON_TRUE = "true";
inline constexpr const char* JSON_FALSE = "false";
inline constexpr const char* OBJECT_NAME = "Object";
inline constexpr const char* LIST_NAME = "List";

// ---- Message formats of the syntax errors (printf formats) ------------------

inline constexpr const char* MISSING_VALUE_FORMAT = "A value is required for the %s '%s'.";
inline constexpr const char* UNEXPECTED_VALUE_FORMAT = "%s '%s' does not accept a value.";
inline constexpr const char* BAD_VALUE_FORMAT = "'%s' is not a valid setting for the %s '%s'.";

// ---- Help words --------------------------------------------------------------

inline constexpr const char* HELP_OVERVIEW_TEXT =
    "The Orvex(R) Quorrel exposes all available management features of Orvex SSDs. \n"
    "The command line syntax follows the DMTF SM CLP standard (DSP0214) with the exception of the target portion "
    "of the command. The modified  syntax used utilizes key properties of the target without requiring a "
    "syntactically correct CIM object path. \n\n";
inline constexpr const char* HELP_UTILITY = "Utility";
inline constexpr const char* HELP_USAGE = "Usage";
inline constexpr const char* HELP_SYNTAX = "<verb>[<options>][<targets>][<properties>]";
inline constexpr const char* HELP_HELP = "Help";
inline constexpr const char* HELP_COMMAND = "Command";
inline constexpr const char* HELP_COMMANDS = "Commands";
inline constexpr const char* HELP_NAME = "Name";
inline constexpr const char* HELP_DESCRIPTION = "Description";
inline constexpr const char* HELP_SYNOPSIS = "Synopsis";
inline constexpr const char* HELP_VERB = "Verb";
inline constexpr const char* HELP_OPTIONS = "Options";
inline constexpr const char* HELP_OPTION = "Option";
inline constexpr const char* HELP_TARGETS = "Targets";
inline constexpr const char* HELP_TARGET = "Target";
inline constexpr const char* HELP_PROPERTIES = "Properties";
inline constexpr const char* HELP_PROPERTY = "Property";
inline constexpr const char* HELP_REQUIRED = "Required";
inline constexpr const char* HELP_VALUE = "Value";
inline constexpr const char* HELP_VALUE_REQUIRED = "ValueRequired";
inline constexpr const char* HELP_TRUE = "True";
inline constexpr const char* HELP_FALSE = "False";
inline constexpr const char* HELP_NO_COMMANDS = "No commands to display";

} // namespace cli::framework
