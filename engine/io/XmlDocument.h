// A parsed XML data file: the document, its elements and the edits the data-file cipher makes
// (empty an element, set its inner XML). Wraps pugixml, which stays inside the .cpp. Whitespace
// between elements and comments are not kept as nodes. Never logs; errors name the file.
#pragma once

#include "engine/io/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class XmlDocument;

/// A handle to one element of an XmlDocument; valid while the document lives and the element is
/// not removed. A default handle is invalid.
class XmlElement
{
public:
    XmlElement() = default;

    /// True when the handle refers to an element.
    bool Valid() const { return m_node != nullptr; }
    /// The element's name ("" when invalid).
    std::string Name() const;
    /// Number of child nodes of every kind (elements, text, CDATA).
    size_t ChildNodeCount() const;
    /// The child elements in document order.
    std::vector<XmlElement> ChildElements() const;
    /// The first child element called `name`, or an invalid handle.
    XmlElement ChildElement(std::string_view name) const;
    /// The names of the element's attributes in document order.
    std::vector<std::string> AttributeNames() const;
    /// The value of attribute `name`, matched exactly, or nothing.
    std::optional<std::string> Attribute(std::string_view name) const;
    /// The concatenated text of every descendant text node.
    std::string InnerText() const;
    /// The children serialised as XML text, without indentation.
    std::string InnerXml() const;
    /// Removes every child node and every attribute.
    void RemoveAll();
    /// Replaces the children by the nodes parsed from `xml`; fails (children unchanged) when it
    /// is not well-formed.
    Status SetInnerXml(std::string_view xml);
    /// Replaces the children by one text node.
    void SetInnerText(std::string_view text);
    /// Position among its parent's child elements, counting from 1.
    size_t Position() const;
    /// The file name of the document, for messages.
    const std::string& FileName() const;

private:
    friend class XmlDocument;
    XmlElement(void* node, const std::string* fileName) : m_node(node), m_fileName(fileName) {}
    void* m_node = nullptr;
    const std::string* m_fileName = nullptr;
};

/// An XML document owned by value; move-only.
class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    /// Parses `text`; `fileName` is used in messages ("levels.xml: XML error at offset 40: ...").
    static Result<XmlDocument> Parse(std::string_view text, std::string fileName);
    /// Number of top-level nodes, the XML declaration included.
    size_t TopLevelCount() const;
    /// The data file's root: the second top-level node, after the XML declaration; invalid when
    /// that node is missing or not an element.
    XmlElement Root() const;
    /// The document as text with its declaration, indented by tabs.
    std::string ToString() const;
    /// Writes ToString() to `path` atomically.
    Status Save(const std::string& path) const;
    /// The file name given to Parse.
    const std::string& FileName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
