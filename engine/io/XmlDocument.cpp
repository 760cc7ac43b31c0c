/*
 * Reads, edits and writes XML through a pugixml tree that XmlDocument holds in its Impl. Parse
 * fills the tree, Root hands out the first XmlElement, and further elements come from walking
 * children. An element is a light handle, a node pointer plus a pointer to the document's file
 * name, so edits through it change the document's tree at once and it must not be used after the
 * document is gone. ToString and Save write the tree as it then stands.
 */
#include "engine/io/XmlDocument.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Utf8.h"

#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

namespace engine
{
namespace
{

// parse_declaration keeps the XML declaration as a top-level node, which Root() counts on.
// Comments, processing instructions and the doctype are not in parse_default, so they are dropped
// on load and missing from what is saved.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

// Rebuilds a pugixml handle from the pointer internal_object() gave; a null pointer makes an empty
// handle, on which loops simply do not run.
pugi::xml_node Node(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }

// Goes depth first in document order, so <a>x<b>y</b>z</a> collects "xyz". Recursion goes as deep
// as the elements nest.
void CollectText(pugi::xml_node node, std::string& out)
{
    for (pugi::xml_node child : node.children())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
        {
            out += child.value();
        }
        else if (child.type() == pugi::node_element)
        {
            CollectText(child, out);
        }
    }
}

// pugixml may deliver its output in several chunks, so write() appends.
struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// FileName() returns a reference, so an element without a document needs a string that outlives
// the call.
const std::string kNoFile;

} // namespace

struct XmlDocument::Impl
{
    pugi::xml_document doc;
    std::string fileName;
};

std::string XmlElement::Name() const { return Valid() ? Node(m_node).name() : std::string(); }

// Counts text and CDATA nodes as well as elements: <a>x<b/></a> has two child nodes but one child
// element.
size_t XmlElement::ChildNodeCount() const
{
    size_t n = 0;
    if (Valid())
    {
        for (pugi::xml_node c = Node(m_node).first_child(); c; c = c.next_sibling())
        {
            ++n;
        }
    }
    return n;
}

std::vector<XmlElement> XmlElement::ChildElements() const
{
    std::vector<XmlElement> out;
    if (Valid())
    {
        for (pugi::xml_node c = Node(m_node).first_child(); c; c = c.next_sibling())
        {
            if (c.type() == pugi::node_element)
            {
                out.push_back(XmlElement(c.internal_object(), m_fileName));
            }
        }
    }
    return out;
}

// Looks at direct children only and returns the first match in document order, or an empty element
// when there is none.
XmlElement XmlElement::ChildElement(std::string_view name) const
{
    if (Valid())
    {
        for (pugi::xml_node c = Node(m_node).first_child(); c; c = c.next_sibling())
        {
            if (c.type() == pugi::node_element && name == c.name())
            {
                return XmlElement(c.internal_object(), m_fileName);
            }
        }
    }
    return {};
}

std::vector<std::string> XmlElement::AttributeNames() const
{
    std::vector<std::string> names;
    if (Valid())
    {
        for (pugi::xml_attribute a = Node(m_node).first_attribute(); a; a = a.next_attribute())
        {
            names.emplace_back(a.name());
        }
    }
    return names;
}

// An attribute present with an empty value gives an empty string; nullopt means it is absent.
std::optional<std::string> XmlElement::Attribute(std::string_view name) const
{
    if (Valid())
    {
        for (pugi::xml_attribute a = Node(m_node).first_attribute(); a; a = a.next_attribute())
        {
            if (name == a.name())
            {
                return std::string(a.value());
            }
        }
    }
    return std::nullopt;
}

std::string XmlElement::InnerText() const
{
    std::string out;
    if (Valid())
    {
        CollectText(Node(m_node), out);
    }
    return out;
}

// Prints the children without the element's own tag; format_raw adds no indentation or line
// breaks, which would otherwise become part of the content.
std::string XmlElement::InnerXml() const
{
    StringWriter w;
    if (Valid())
    {
        for (pugi::xml_node c = Node(m_node).first_child(); c; c = c.next_sibling())
        {
            c.print(w, "", pugi::format_raw);
        }
    }
    return w.text;
}

// Empties the element of children and attributes; the element itself stays in its parent, so the
// handle remains usable.
void XmlElement::RemoveAll()
{
    if (Valid())
    {
        pugi::xml_node n = Node(m_node);
        n.remove_children();
        n.remove_attributes();
    }
}

namespace
{
/// Where `text` breaks XML's character rules (UTF-8; no control characters but tab, line feed
/// and carriage return; no U+FFFE or U+FFFF), as "offset N: why"; empty when it keeps them.
std::string CharacterFault(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = p[i];
        const size_t at = i;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", lead);
        if (lead < 0x80)
        {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
            {
                return "offset " + std::to_string(at) + ": control character " + hex + " is not allowed in XML";
            }
            ++i;
            continue;
        }
        // DecodeAt already rejects overlong forms and surrogates, so only the two noncharacters
        // below are left to test.
        const utf8::Decoded c = utf8::DecodeAt(text, i);
        if (!c.valid)
        {
            return "offset " + std::to_string(at) + ": byte " + hex + " does not start a UTF-8 character";
        }
        if (c.codePoint == 0xFFFE || c.codePoint == 0xFFFF)
        {
            return "offset " + std::to_string(at) + ": U+FFFE and U+FFFF are not allowed in XML";
        }
        i += c.length;
    }
    return {};
}
} // namespace

// Replaces the element's children with the parsed `xml`. Every check runs before the old children
// are removed, so a failure leaves the element as it was.
Status XmlElement::SetInnerXml(std::string_view xml)
{
    if (!Valid())
    {
        return Error{FileName() + ": no element to fill"};
    }
    // Checked separately because pugixml does not enforce XML's character rules when parsing.
    if (std::string fault = CharacterFault(xml); !fault.empty())
    {
        return Error{FileName() + ": <" + Name() + ">: inner XML is not well-formed at " + fault};
    }
    pugi::xml_document fragment;
    // parse_fragment accepts content without a single root, such as bare text, several sibling
    // elements or nothing at all.
    pugi::xml_parse_result r = fragment.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment);
    if (!r)
    {
        return Error{FileName() + ": <" + Name() + ">: inner XML is not well-formed at offset " +
                     std::to_string(r.offset) + ": " + r.description()};
    }
    pugi::xml_node n = Node(m_node);
    n.remove_children();
    for (pugi::xml_node c : fragment.children())
    {
        // The nodes belong to `fragment` and die with it, so each is copied deeply into this
        // document's tree.
        n.append_copy(c);
    }
    return {};
}

void XmlElement::SetInnerText(std::string_view text)
{
    if (Valid())
    {
        pugi::xml_node n = Node(m_node);
        n.remove_children();
        // The string copy supplies the terminating null that a string_view need not have. Markup
        // characters in `text` stay plain text, since pugixml escapes them on output.
        n.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    }
}

// One-based place among the sibling elements, found by walking backwards from the element itself.
// Text between elements is not counted: in <a>x<b/>y<c/></a>, c is at 2. An empty handle gives 0.
size_t XmlElement::Position() const
{
    size_t n = 0;
    for (pugi::xml_node c = Node(m_node); c; c = c.previous_sibling())
    {
        if (c.type() == pugi::node_element)
        {
            ++n;
        }
    }
    return n;
}

const std::string& XmlElement::FileName() const { return m_fileName ? *m_fileName : kNoFile; }

XmlDocument::XmlDocument() : m_impl(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
// Moving hands over the heap-allocated Impl without relocating it, so elements taken earlier keep
// valid node and file name pointers.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

Result<XmlDocument> XmlDocument::Parse(std::string_view text, std::string fileName)
{
    XmlDocument doc;
    doc.m_impl->fileName = std::move(fileName);
    pugi::xml_parse_result r =
        doc.m_impl->doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!r)
    {
        return Error{doc.m_impl->fileName + ": XML error at offset " + std::to_string(r.offset) + ": " +
                     r.description()};
    }
    return doc;
}

size_t XmlDocument::TopLevelCount() const
{
    size_t n = 0;
    for (pugi::xml_node c = m_impl->doc.first_child(); c; c = c.next_sibling())
    {
        ++n;
    }
    return n;
}

// Expects the declaration first and the root element right after it. A text without a declaration
// has its root as the first node, so this returns an empty element.
XmlElement XmlDocument::Root() const
{
    pugi::xml_node first = m_impl->doc.first_child();
    pugi::xml_node second = first ? first.next_sibling() : pugi::xml_node();
    if (!second || second.type() != pugi::node_element)
    {
        return {};
    }
    return XmlElement(second.internal_object(), &m_impl->fileName);
}

std::string XmlDocument::ToString() const
{
    StringWriter w;
    // Indents with tabs; pugixml adds a default declaration if the tree has none.
    m_impl->doc.save(w, "\t", pugi::format_default, pugi::encoding_utf8);
    return w.text;
}

Status XmlDocument::Save(const std::string& path) const
{
    // The span below only views this string, so it needs a name to live through the write.
    std::string text = ToString();
    return AtomicFile::Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

const std::string& XmlDocument::FileName() const { return m_impl->fileName; }

} // namespace engine
