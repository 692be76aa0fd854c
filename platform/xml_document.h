#pragma once
// XML documents through libxml2. Parsing is for hostile input: from memory,
// no network, no DTD loading, no entity substitution, no huge-document mode,
// and a document with a DOCTYPE is refused as soon as the parser meets it, so
// no entity it declares is ever expanded. Writing builds a tree and dumps it,
// indented, in the encoding asked for (text the encoding cannot hold becomes
// character references).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
using XmlNode = _xmlNode*;

enum class XmlParse {
    Ok,
    Malformed,  // not well-formed, or not XML at all
    Doctype,    // a DOCTYPE: refused before its declarations take effect
    TooLarge,   // more bytes or elements than the caps allow
    TooDeep,    // elements nested deeper than the cap allows
};

struct XmlLimits {
    size_t max_elements = 100000;
    size_t max_depth = 64;
};

class XmlDocument {
public:
    XmlDocument() = default;
    ~XmlDocument();
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The bytes are decoded by the document's own encoding declaration. The
    // number of elements is bounded before parsing (so a flood of tiny
    // elements never builds a tree) and their nesting while parsing.
    static XmlParse Parse(const uint8_t* data, size_t size, const XmlLimits& limits, XmlDocument& out);
    // A new document "1.0" with an empty root element of that name.
    static XmlDocument Create(const char* root_name);

    bool IsNull() const { return doc_ == nullptr; }
    // Null when there is none.
    XmlNode Root() const;
    // The indented text with the declaration of `encoding`; empty on failure.
    std::vector<uint8_t> Dump(const char* encoding) const;

private:
    _xmlDoc* doc_ = nullptr;
};

// --- reading nodes -----------------------------------------------------------------

// Exact (case-sensitive) comparison of an element's name.
bool XmlIsElement(XmlNode node, const char* name);
std::string_view XmlName(XmlNode node);
// The child elements in order (text, comments and the like are skipped).
std::vector<XmlNode> XmlChildElements(XmlNode node);
// The attribute's value, or nullptr-like empty when missing; `present` says which.
std::string XmlAttribute(XmlNode node, const char* name, bool* present = nullptr);
// The element's text content.
std::string XmlText(XmlNode node);

// --- writing nodes -----------------------------------------------------------------

// Appends a child element; its text content, when given, is escaped.
XmlNode XmlAddChild(XmlNode parent, const char* name, const std::string* text = nullptr);
// Adds an attribute the node does not have yet.
void XmlSetAttribute(XmlNode node, const char* name, const std::string& value);
// Text as XML can carry it: valid UTF-8 and no control characters but tab,
// line feed and carriage return; anything else becomes U+FFFD. A document with
// other text would be written but could never be read back.
std::string XmlSafeText(std::string_view text);

// libxml2's one-time start; safe to call more than once.
void InitXmlModule();
