#pragma once

// A named object with ordered properties (a name and a result as value) and
// ordered child objects: the shape of every drive reply. The object owns its
// children and its property values.
//
// The writers of all objects share one indentation text and one indentation
// switch (setTab), so they must not run on two threads at once.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

class ObjectResult : public ResultBase {
public:
    using Property = std::pair<std::string, std::unique_ptr<ResultBase>>;
    using Properties = std::vector<Property>;
    using Children = std::vector<std::unique_ptr<ObjectResult>>;

    ObjectResult();
    explicit ObjectResult(const std::string& name);
    ~ObjectResult() override;

    ObjectResult(const ObjectResult&) = delete;
    ObjectResult& operator=(const ObjectResult&) = delete;

    void setRoot(const std::string& name);
    std::string getRoot() const;

    // Any character other than '\0' switches on the indentation of children
    // of named objects in the text form, for every object of the process.
    static void setTab(char tab);

    // Number of child objects; properties are not counted.
    std::size_t getCount() const;

    // True when a property of that name exists, letter case ignored.
    bool contains(const std::string& name) const;

    // Names the child and appends it; the object takes ownership. A null
    // child, or the object itself, is ignored.
    void insert(const std::string& name, ObjectResult* child);
    // Appends a property holding a new SimpleResult of text and detail.
    void insert(const std::string& name, const std::string& text, const std::string& detail);
    // Appends a property with the given value; the object takes ownership.
    // An object result as value must be passed as a ResultBase pointer.
    void insert(const std::string& name, ResultBase* value);
    void insert(const std::string& name, const std::string& text);

    Children::const_iterator objectsBegin() const { return children.begin(); }
    Children::const_iterator objectsEnd() const { return children.end(); }
    Properties::const_iterator propertiesBegin() const { return properties.begin(); }
    Properties::const_iterator propertiesEnd() const { return properties.end(); }

    // Appends the property lines of the JSON form to out.
    void OutputPropertyJson(const Properties& list, const std::string& prefix, std::string& out) const;

    std::string outputText() const override;
    std::string outputXml() const override;
    // Always the empty text: an object tree has no esxcli form.
    std::string outputEsxXml() const override;
    std::string outputJson() const override;
    std::string outputCSV() const override;

private:
    void appendText(std::string& out) const;
    void appendXml(std::string& out) const;
    void appendJson(std::string& out) const;
    void appendCsv(std::string& out) const;

    std::string name;
    Children children;
    Properties properties;
};

} // namespace cli::framework
