// The tree document's own members and those of its elements.
#include "xml/tree_nodes.h"

namespace lintwick::xml {

namespace {

// The new element is linked both ways: its parent is the document's node, and that node lists it
// among its children, where RootElement looks for it. Its start tag stays empty, which marks it as
// created rather than read.
Element::Impl& AddRoot(TreeDocument::Impl& document, std::string_view name) {
  Element::Impl* root = document.elements.New(&document, document.document_node, std::string(name));
  document.document_node->children.push_back({NodeKind::kElement, {}, root});
  return *root;
}

}  // namespace

// Every Element is the base of an Element::Impl: elements are only ever made as such.
Element::Impl& Element::impl() const {
  return static_cast<Impl&>(const_cast<Element&>(*this));
}

const std::string& Element::Name() const {
  return impl().name;
}

Element* Element::Parent() const {
  Impl* parent = impl().parent;
  // The document's node is itself an Element::Impl, the one without a parent. A parent that has no
  // parent is therefore that node, and is hidden from callers.
  return parent != nullptr && parent->parent != nullptr ? parent : nullptr;
}

const std::vector<Attribute>& Element::Attributes() const {
  Impl& self = impl();
  if (!self.attributes) {
    auto attributes = std::make_unique<std::vector<Attribute>>();
    ForEachAttribute(self, [&](const AttributeView& attribute) {
      attributes->push_back(
          {std::string(attribute.name), std::string(attribute.raw_value), attribute.quote});
    });
    // Stored only once complete, so an exception while copying leaves no partial list behind.
    self.attributes = std::move(attributes);
  }
  return *self.attributes;
}

TreeDocument::TreeDocument() : impl_(std::make_unique<Impl>()) {
  AddRoot(*impl_, "root");
}
TreeDocument::~TreeDocument() = default;
TreeDocument::TreeDocument(TreeDocument&&) noexcept = default;
TreeDocument& TreeDocument::operator=(TreeDocument&&) noexcept = default;

TreeDocument TreeDocument::NewDocument(std::string_view root_name) {
  TreeDocument document;
  // The constructor has already added a root named "root"; a fresh Impl drops it before the
  // requested root is added.
  document.impl_ = std::make_unique<Impl>();
  document.impl_->has_declaration = true;
  // Declaration attributes are views, and string literals outlive any document.
  document.impl_->declaration = {{"version", "1.0", '"'}, {"encoding", "utf-8", '"'}};
  AddRoot(*document.impl_, root_name);
  return document;
}

void TreeDocument::Parse(std::string_view bytes, std::size_t max_depth) {
  auto parsed = std::make_unique<Impl>();
  ParseTree(bytes, max_depth, *parsed);
  // Reached only when parsing did not throw, so a failure leaves the old content alone. Success
  // frees the old elements, and pointers to them become invalid.
  impl_ = std::move(parsed);
}

Element* TreeDocument::RootElement() const {
  // A document that was moved from has no Impl.
  if (!impl_) return nullptr;
  for (const Node& node : impl_->document_node->children) {
    if (node.kind == NodeKind::kElement) return node.element;
  }
  return nullptr;
}

std::string TreeDocument::SaveDocument() const {
  return impl_ ? SaveTree(*impl_) : std::string();
}

}  // namespace lintwick::xml
