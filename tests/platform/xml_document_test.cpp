// XML for hostile input: no DOCTYPE gets past the parser, element floods are
// refused before a tree is built, text is decoded by the document's own
// declaration; written documents read back as they were built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml_document.h"

namespace {

// The limits are 1000 elements and a depth of 5, small enough for short test documents to cross
// them.
XmlParse Parse(const std::string& text, XmlDocument& doc) {
    return XmlDocument::Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), {1000, 5}, doc);
}

TEST(XmlDocument, HostileDocumentsAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        XmlParse expect;
    };
    const Case cases[] = {
        {"an external entity", "<?xml version=\"1.0\"?><!DOCTYPE E [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                               "<EFFECTS NAME=\"&x;\"/>",
         XmlParse::Doctype},
        {"nested entities", "<!DOCTYPE E [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                            "<E V=\"&b;&b;&b;&b;&b;&b;&b;&b;\"/>",
         XmlParse::Doctype},
        {"an external DTD", "<!DOCTYPE E SYSTEM \"http://example.invalid/e.dtd\"><E/>", XmlParse::Doctype},
        {"an undeclared entity", "<E V=\"&x;\"/>", XmlParse::Malformed},
        {"cut short", "<EFFECTS><EFFECT NAME=\"a\">", XmlParse::Malformed},
        {"not XML", "PK\x03\x04 binary", XmlParse::Malformed},
        {"empty", "", XmlParse::Malformed},
        {"too many elements", std::string("<E>") + std::string(2000, ' ') + [] {
             // A thousand children and their root make 1001 elements, one over the limit.
             std::string s;
             for (int i = 0; i < 1000; ++i) s += "<K/>";
             return s;
         }() + "</E>",
         XmlParse::TooLarge},
        {"nested too deep", "<A><B><C><D><E><F/></E></D></C></B></A>", XmlParse::TooDeep},
        {"well-formed", "<?xml version=\"1.0\"?><A><B><C><D><E/></D></C></B><!-- note --></A>", XmlParse::Ok},
    };
    // Depth is tested on both sides of its limit: the sixth level, F, is refused, while five
    // levels are accepted. A DOCTYPE is refused by its presence alone, whether or not its entities
    // are used.
    for (const Case& c : cases) {
        XmlDocument doc;
        EXPECT_EQ(Parse(c.text, doc), c.expect) << c.what;
        // Each refusal must leave the document null, so no partial tree can be used by mistake.
        EXPECT_EQ(doc.IsNull(), c.expect != XmlParse::Ok) << c.what;
    }
}

TEST(XmlDocument, WrittenDocumentsReadBackExactly) {
    XmlDocument doc = XmlDocument::Create("EFFECTS");
    XmlNode effect = XmlAddChild(doc.Root(), "EFFECT");
    // The literal is split after \xA4 because a hex escape takes in every hex digit that follows,
    // and the c of "che" is one.
    XmlSetAttribute(effect, "NAME", "Fl\xC3\xA4" "che \xE2\x82\xAC 5 <&\">");
    XmlSetAttribute(effect, "VALUE", "0.500000000");
    const std::string index = "7";
    XmlAddChild(effect, "SHAPE_INDEX", &index);
    // The tree holds UTF-8 and the encoding applies on writing: the two bytes C3 A4 become the
    // single byte E4, and the euro sign, U+20AC, becomes &#8364;.
    const std::vector<uint8_t> bytes = doc.Dump("ISO-8859-1");
    const std::string text(bytes.begin(), bytes.end());
    // Latin-1 letters as one byte each; what Latin-1 lacks as character references.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
              "<EFFECTS>\n"
              "  <EFFECT NAME=\"Fl\xE4" "che &#8364; 5 &lt;&amp;&quot;&gt;\" VALUE=\"0.500000000\">\n"
              "    <SHAPE_INDEX>7</SHAPE_INDEX>\n"
              "  </EFFECT>\n"
              "</EFFECTS>\n");

    XmlDocument back;
    ASSERT_EQ(XmlDocument::Parse(bytes.data(), bytes.size(), {}, back), XmlParse::Ok);
    // The indentation between tags is text in the tree. It isn't listed among the child elements,
    // so the count is 1.
    const std::vector<XmlNode> children = XmlChildElements(back.Root());
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(XmlIsElement(children[0], "EFFECT"));
    EXPECT_FALSE(XmlIsElement(children[0], "effect"));
    EXPECT_EQ(XmlAttribute(children[0], "NAME"), "Fl\xC3\xA4" "che \xE2\x82\xAC 5 <&\">");
    // Starting from true shows that the call itself sets the flag to false. The flag is needed
    // because a missing attribute reads as an empty string, just like an empty one.
    bool present = true;
    EXPECT_EQ(XmlAttribute(children[0], "MISSING", &present), "");
    EXPECT_FALSE(present);
    EXPECT_EQ(XmlText(XmlChildElements(children[0])[0]), "7");
}

TEST(XmlDocument, TextIsMadeFitForXml) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xA5", "plain \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xA5"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},
        {"bell\x07", "bell\xEF\xBF\xBD"},
        {"latin1 \xE9 byte", "latin1 \xEF\xBF\xBD byte"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nonchar \xEF\xBF\xBF", "nonchar \xEF\xBF\xBD"},
    };
    // Each byte that isn't part of valid UTF-8 becomes its own U+FFFD, so a cut-off E2 82 gives
    // two and an encoded surrogate gives three. U+FFFF is valid UTF-8 but not allowed in XML, so
    // its three bytes give one. Tab, line feed and carriage return are allowed and stay.
    for (const auto& [in, out] : cases) EXPECT_EQ(XmlSafeText(in), out) << in;

    // A name with a control character still gives a document that reads back.
    XmlDocument doc = XmlDocument::Create("E");
    // The control character comes back as U+FFFD. Writing it raw would make the document malformed
    // and the parse below would fail.
    XmlSetAttribute(doc.Root(), "NAME", "a\x01z");
    const std::vector<uint8_t> bytes = doc.Dump("ISO-8859-1");
    XmlDocument back;
    ASSERT_EQ(XmlDocument::Parse(bytes.data(), bytes.size(), {}, back), XmlParse::Ok);
    EXPECT_EQ(XmlAttribute(back.Root(), "NAME"), "a\xEF\xBF\xBDz");
}

}  // namespace
