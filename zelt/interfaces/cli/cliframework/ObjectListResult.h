#pragma once

// An ordered list of named objects, each a copy of a PropertyListResult
// (sharing its values). The only result with a text-table form of its own,
// reached by setting output type 3 directly.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

class ObjectListResult : public ResultBase {
public:
    using Object = std::pair<std::string, PropertyListResult>;
    using Objects = std::vector<Object>;

    ObjectListResult();
    ~ObjectListResult() override;

    // Names the caller's list, then appends (name, a copy of the list).
    void insert(const std::string& name, PropertyListResult& list);

    // Written before "List" in the nvmxml form and as the structure type
    // name of the esxcli form ("Root" at first).
    void setRoot(const std::string& root);
    std::size_t getCount() const;

    Objects::const_iterator objectsBegin() const { return objects.begin(); }
    Objects::const_iterator objectsEnd() const { return objects.end(); }

    // Width of a text-table column: the longest of the column name and the
    // values of that name in every object (letter case ignored), in bytes.
    std::size_t getColumnWidth(const std::string& column) const;

    std::string outputText() const override;
    std::string outputXml() const override;
    std::string outputEsxXml() const override;
    // Columns are the properties of the first object; values are placed by
    // position, and a row's values beyond the last column follow unpadded.
    std::string outputTextTable() const override;
    std::string outputJson() const override;
    std::string outputCSV() const override;

private:
    Objects objects;
    std::string root;
};

} // namespace cli::framework
