// Every result type built from any texts (words separated by NUL bytes), written in every form:
// nvmxml and esxcli XML are well-formed, JSON parses, CSV rows end with their comma and their
// field counts fit the form.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FormReaders.h"
#include "FuzzInput.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/HelpResult.h"
#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"
#include "zelt/interfaces/cli/cliframework/ObjectResult.h"
#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace {

using namespace cli::framework;

// Writes one result in its forms and traps on the first that its reader rejects. The text forms at
// the end have no reader, so for them only a crash or a sanitizer report counts.
void check(const ResultBase& result) {
    const std::string xml = result.outputXml();
    // An empty text is accepted, since a result may have nothing to show in a form; the same holds
    // for JSON below.
    if (!xml.empty() && !fuzz::xmlWellFormed(xml)) __builtin_trap();
    const std::string esx = result.outputEsxXml();
    // The esxcli form is judged as XML only when it starts with "<"; other text passes unread.
    if (!esx.empty() && esx.front() == '<' && !fuzz::xmlWellFormed(esx)) __builtin_trap();
    const std::string json = result.outputJson();
    if (!json.empty() && !fuzz::jsonParses(json)) __builtin_trap();
    std::vector<std::vector<std::string>> rows;
    if (!fuzz::csvRows(result.outputCSV(), rows)) __builtin_trap();
    for (const auto& row : rows) {
        if (row.size() > 3) __builtin_trap(); // a heading, or a name and a value
    }
    (void)result.outputText();
    (void)result.outputTextTable();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> w = fuzz::words(data, size, 16);
    // The index wraps, so a short input still fills the later places: with three words, word(7) is
    // w[1]. The remainder needs w to hold at least one word.
    const auto word = [&](size_t i) -> const std::string& { return w[i % w.size()]; };

    check(SimpleResult(word(0)));
    // The input's length serves as the error number, so it varies without using up a word.
    check(ErrorResult(int(size), word(0), word(1)));

    ObjectResult object(word(0));
    object.insert(word(1), word(2));
    auto* child = new ObjectResult(word(3));
    child->insert(word(4), word(5));
    // The key is the child's own name, so the two agree, and the child is filled before it is
    // handed over.
    object.insert(word(3), child);
    check(object);

    PropertyListResult list;
    list.setName(word(6));
    list.insert(word(7), word(8));
    list.insert(word(9), word(10));
    check(list);

    ObjectListResult objects;
    objects.setRoot(word(11));
    // Reuses the list checked above, now nested under a root and a key.
    objects.insert(word(12), list);
    check(objects);

    HelpResult help;
    CommandSpec spec(1, word(0), word(1), word(2));
    spec.addOption(word(3), true, word(4), false, word(5), word(6));
    spec.addTarget(word(7), false, word(8), true, word(9));
    spec.addProperty(word(10), false, word(11), true, word(12));
    help.push_back(spec);
    check(help);
    // The same spec a second time: the help is checked with one command and then with two, and
    // duplicates must be written properly too.
    help.push_back(spec);
    check(help);
    return 0;
}
