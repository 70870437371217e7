#pragma once

// A flat, ordered list of named properties whose values are results (as a
// rule SimpleResults of one text). Copies of a list share the same value
// objects; a value lives as long as the last list that refers to it.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

class PropertyListResult : public ResultBase {
public:
    using Entry = std::pair<std::string, std::shared_ptr<ResultBase>>;
    using Entries = std::vector<Entry>;

    PropertyListResult();
    ~PropertyListResult() override;

    // Appends (name, a new SimpleResult of the text). Names need not be unique.
    void insert(const std::string& name, const std::string& text);
    // Appends (name, value); the list family takes over the value and
    // releases it when the last list referring to it goes away. A pointer
    // must not be handed to two lists, except through copies of one list.
    void insert(const std::string& name, ResultBase* value);
    void insert(const std::string& name, std::shared_ptr<ResultBase> value);

    // The value of the first property of that name (letter case ignored),
    // written in the value's own output type; empty when there is none.
    std::string operator[](const std::string& name) const;
    bool contains(const std::string& name) const;
    std::size_t getCount() const;

    // Element name of the whole list in the nvmxml form ("Root" at first).
    void setName(const std::string& name);

    Entries::const_iterator propertiesBegin() const { return properties.begin(); }
    Entries::const_iterator propertiesEnd() const { return properties.end(); }

    std::string outputText() const override;
    std::string outputXml() const override;
    std::string outputEsxXml() const override;
    std::string outputJson() const override;
    std::string outputCSV() const override;

private:
    friend class ObjectListResult;

    const Entry* find(const std::string& name) const;
    void appendText(std::string& out) const;
    void appendXml(std::string& out) const;
    void appendEsx(std::string& out) const;
    void appendJson(std::string& out) const;
    void appendCsv(std::string& out) const;

    Entries properties;
    std::string name;
};

} // namespace cli::framework
