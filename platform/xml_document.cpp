/*
 * Parses bytes into libxml2 trees under limits, reads and builds such trees, and dumps them to
 * bytes. Parse counts '<' bytes, then runs libxml2 with callbacks that share a ParseWatch and can
 * stop the parser; a finished tree passes to an XmlDocument. That object owns the tree, so nodes
 * and the views XmlName returns last no longer than it does. XmlAddChild and XmlSetAttribute pass
 * text through XmlSafeText where it may need repair.
 */
#include "platform/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/text_format.h"

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// What the parser's callbacks watch, behind the context's private pointer.
struct ParseWatch {
    bool doctype = false;
    bool too_deep = false;
    size_t depth = 0, max_depth = 0;
    // libxml2's own handlers, which build the tree. The callbacks below stand in front of them and
    // must forward to them, or no nodes would be made.
    startElementNsSAX2Func start = nullptr;
    endElementNsSAX2Func end = nullptr;
};

// libxml2 hands its callbacks the parser context itself unless told otherwise, so the watch can be
// reached from ctx.
ParseWatch& Watch(void* ctx) { return *static_cast<ParseWatch*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

// Stops the parser at the DOCTYPE, before any declaration inside it is read.
void OnInternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    // The flag lets Parse tell this stop from malformed input, since a stopped parse yields no
    // complete document either.
    Watch(ctx).doctype = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void OnStartElement(void* ctx, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int nb_ns,
                    const xmlChar** ns, int nb_attributes, int nb_defaulted, const xmlChar** attributes) {
    ParseWatch& w = Watch(ctx);
    // The root counts as depth 1, so with a cap of 64 the 65th nested element stops the parser and
    // is not forwarded to the tree builder.
    if (++w.depth > w.max_depth) {
        w.too_deep = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        return;
    }
    w.start(ctx, name, prefix, uri, nb_ns, ns, nb_attributes, nb_defaulted, attributes);
}

void OnEndElement(void* ctx, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri) {
    ParseWatch& w = Watch(ctx);
    --w.depth;
    w.end(ctx, name, prefix, uri);
}

// libxml2 reports errors on stderr unless told otherwise.
void Quiet(void*, const char*, ...) {}

}  // namespace

void InitXmlModule() {
    // A static's initialiser runs once, even when several threads arrive together; later calls
    // cost just the check.
    static const bool once = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, Quiet);
        return true;
    }();
    (void)once;
}

XmlDocument::~XmlDocument() {
    if (doc_) xmlFreeDoc(doc_);
}

// The source is left null, so its destructor frees nothing.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept : doc_(std::exchange(other.doc_, nullptr)) {}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
    // Without this test a self-move would free the tree and keep its pointer.
    if (this != &other) {
        if (doc_) xmlFreeDoc(doc_);
        doc_ = std::exchange(other.doc_, nullptr);
    }
    return *this;
}

XmlParse XmlDocument::Parse(const uint8_t* data, size_t size, const XmlLimits& limits, XmlDocument& out) {
    InitXmlModule();
    // Frees the tree out held before, so on failure the caller is left with a null document, not
    // an old one.
    out = XmlDocument();
    if (!data || size == 0) return XmlParse::Malformed;
    // libxml2 takes the length as an int.
    if (size > size_t(INT_MAX)) return XmlParse::TooLarge;
    // Every element starts with '<': their number is bounded before a tree exists.
    if (size_t(std::count(data, data + size, uint8_t('<'))) > limits.max_elements) return XmlParse::TooLarge;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return XmlParse::Malformed;
    ParseWatch watch;
    watch.max_depth = limits.max_depth;
    // The original handlers must be saved before they are replaced below. watch lives on this
    // stack frame, which outlasts the parser context.
    watch.start = ctxt->sax->startElementNs;
    watch.end = ctxt->sax->endElementNs;
    ctxt->_private = &watch;
    ctxt->sax->internalSubset = OnInternalSubset;
    ctxt->sax->startElementNs = OnStartElement;
    ctxt->sax->endElementNs = OnEndElement;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, reinterpret_cast<const char*>(data), int(size), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Read before the context is freed; the tree itself survives that call and is freed
    // separately.
    const bool well_formed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    if (watch.doctype || watch.too_deep || !doc || !well_formed) {
        if (doc) xmlFreeDoc(doc);
        // The watch flags are asked first, because a stop by a callback would otherwise be
        // reported as malformed.
        return watch.doctype ? XmlParse::Doctype : watch.too_deep ? XmlParse::TooDeep : XmlParse::Malformed;
    }
    out.doc_ = doc;
    return XmlParse::Ok;
}

XmlDocument XmlDocument::Create(const char* root_name) {
    InitXmlModule();
    XmlDocument d;
    d.doc_ = xmlNewDoc(X("1.0"));
    // Once set as root, the node belongs to the document and is freed with it.
    if (d.doc_) xmlDocSetRootElement(d.doc_, xmlNewDocNode(d.doc_, nullptr, X(root_name), nullptr));
    return d;
}

XmlNode XmlDocument::Root() const { return doc_ ? xmlDocGetRootElement(doc_) : nullptr; }

std::vector<uint8_t> XmlDocument::Dump(const char* encoding) const {
    std::vector<uint8_t> out;
    if (!doc_) return out;
    xmlChar* buf = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc_, &buf, &size, encoding, 1);
    if (buf && size > 0) out.assign(buf, buf + size);
    // The buffer was allocated by libxml2, so it goes back through xmlFree after its bytes are
    // copied.
    if (buf) xmlFree(buf);
    return out;
}

bool XmlIsElement(XmlNode node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name &&
           xmlStrcmp(node->name, X(name)) == 0;
}

std::string_view XmlName(XmlNode node) {
    if (!node || !node->name) return {};
    return reinterpret_cast<const char*>(node->name);
}

std::vector<XmlNode> XmlChildElements(XmlNode node) {
    std::vector<XmlNode> out;
    if (!node) return out;
    for (XmlNode c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) out.push_back(c);
    return out;
}

std::string XmlAttribute(XmlNode node, const char* name, bool* present) {
    xmlChar* v = node ? xmlGetProp(node, X(name)) : nullptr;
    // Tells a missing attribute from an empty one, as both return an empty string.
    if (present) *present = v != nullptr;
    if (!v) return {};
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

std::string XmlText(XmlNode node) {
    // Gathers the text of nested elements as well: "<a>x<b>y</b></a>" gives "xy" for a.
    xmlChar* v = node ? xmlNodeGetContent(node) : nullptr;
    if (!v) return {};
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

XmlNode XmlAddChild(XmlNode parent, const char* name, const std::string* text) {
    if (!parent) return nullptr;
    if (!text) return xmlNewChild(parent, nullptr, X(name), nullptr);
    // xmlNewTextChild escapes "&", whereas xmlNewChild would read it as the start of an entity
    // reference. The temporary string lives until the call returns, and libxml2 copies it.
    return xmlNewTextChild(parent, nullptr, X(name), X(XmlSafeText(*text).c_str()));
}

namespace {
// True when the text is plain printable ASCII, which XML carries as it is.
bool PlainAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}
}  // namespace

// Elements are built once: attributes are appended, never looked up first.
void XmlSetAttribute(XmlNode node, const char* name, const std::string& value) {
    if (!node) return;
    // Plain text skips the repaired copy, which would be identical.
    if (PlainAscii(value)) xmlNewProp(node, X(name), X(value.c_str()));
    else xmlNewProp(node, X(name), X(XmlSafeText(value).c_str()));
}

std::string XmlSafeText(std::string_view s) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t len = Utf8SequenceLength(s, i);
        // The scan resumes at the next byte, so valid text after a bad byte is kept: 41 FF 42
        // becomes "A", one U+FFFD and "B".
        if (len == 0) {  // not UTF-8 here: one replacement per stray byte
            out += kReplacement;
            ++i;
            continue;
        }
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The characters XML 1.0 has no place for: most C0 controls, U+FFFE and U+FFFF.
        const bool control = len == 1 && b0 < 0x20 && b0 != 0x9 && b0 != 0xA && b0 != 0xD;
        // U+FFFE is EF BF BE and U+FFFF is EF BF BF; masking off the lowest bit lets one
        // comparison catch both.
        const bool nonchar = len == 3 && b0 == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
                             (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE;
        if (control || nonchar) out += kReplacement;
        else out.append(s.substr(i, len));
        i += len;
    }
    return out;
}
