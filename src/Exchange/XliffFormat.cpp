#include "src/Exchange/XliffFormat.h"

#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace {

const char* const kNamespace = "urn:oasis:names:tc:xliff:document:1.2";

void AddUnit(pugi::xml_node parent, const ExchangeRow& row) {
    pugi::xml_node unit = parent.append_child("trans-unit");
    unit.append_attribute("id") = row.id.c_str();
    unit.append_attribute("resname") = row.id.c_str();
    // Leading, trailing and doubled spaces are part of the texts.
    unit.append_attribute("xml:space") = "preserve";
    if (row.max != 0) {
        unit.append_attribute("maxwidth") = row.max;
        unit.append_attribute("size-unit") = "char";
    }
    // Translation tools take a unit without approved="yes" for one still to
    // be reviewed; an empty one is new.
    bool translated = !row.translation.empty();
    if (translated)
        unit.append_attribute("approved") = "yes";
    unit.append_child("source").text() = row.source.c_str();
    pugi::xml_node target = unit.append_child("target");
    target.append_attribute("state") = translated ? "translated" : "new";
    target.text() = row.translation.c_str();
    if (row.min != 0)
        unit.append_child("note").text() =
            ("minimum " + std::to_string(row.min) + " characters").c_str();
}

// The element's local name, whatever prefix the file binds the namespace to.
const char* LocalName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && std::strcmp(LocalName(child), local) == 0)
            return child;
    }
    return pugi::xml_node();
}

// The target's text, or false when it holds markup the store cannot keep.
bool PlainText(const pugi::xml_node& node, std::string& text) {
    text.clear();
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            return false;
    }
    return true;
}

// Why a unit's target is not final, or "": a state that asks for
// translation or review (what CAT tools write for untranslated units, often
// with the source text copied into the target), or a unit not approved.
std::string NotFinal(const pugi::xml_node& unit, const pugi::xml_node& target) {
    std::string state = target.attribute("state").value();
    if (state == "new" || state.compare(0, 6, "needs-") == 0)
        return "state \"" + state + "\"";
    if (std::strcmp(unit.attribute("approved").value(), "no") == 0)
        return "not approved";
    return "";
}

void ReadUnits(const pugi::xml_node& parent, ImportFile& file) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(LocalName(child), "group") == 0) {
            ReadUnits(child, file);
            continue;
        }
        if (std::strcmp(LocalName(child), "trans-unit") != 0)
            continue;
        ImportUnit unit;
        unit.id = child.attribute("resname") ? child.attribute("resname").value()
                                             : child.attribute("id").value();
        pugi::xml_node target = Child(child, "target");
        if (!target)
            unit.skipped = "no target";
        else if (!PlainText(target, unit.text))
            unit.skipped = "target holds markup";
        else
            unit.skipped = NotFinal(child, target);
        file.units.push_back(unit);
    }
}

}  // namespace

std::string XliffText(const ExchangeDocument& document) {
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = xml.append_child("xliff");
    root.append_attribute("version") = "1.2";
    root.append_attribute("xmlns") = kNamespace;
    pugi::xml_node fileNode = root.append_child("file");
    fileNode.append_attribute("original") = document.project.c_str();
    fileNode.append_attribute("source-language") = document.sourceLanguage.c_str();
    fileNode.append_attribute("target-language") = document.language.c_str();
    fileNode.append_attribute("datatype") = "plaintext";
    pugi::xml_node body = fileNode.append_child("body");
    pugi::xml_node group;
    int groupIndex = -1;
    for (const ExchangeRow& row : document.rows) {
        if (!row.inGroup) {
            AddUnit(body, row);
            continue;
        }
        if (!group || row.groupIndex != groupIndex) {
            groupIndex = row.groupIndex;
            group = body.append_child("group");
            group.append_attribute("id") = ("group-" + std::to_string(groupIndex)).c_str();
            group.append_attribute("resname") = row.group.c_str();
        }
        AddUnit(group, row);
    }
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // A reader turns a carriage return written as such into a line feed, so
    // a CR LF of a text would come back as LF: it is written as a character
    // reference. pugixml writes element text's carriage returns as they are
    // (attributes' it escapes), and its indentation has none of its own.
    std::string text = out.str();
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
        escaped += c == '\r' ? std::string("&#13;") : std::string(1, c);
    return escaped;
}

bool ReadXliff(const std::string& bytes, ImportFile& file, std::string* problem) {
    file = ImportFile();
    pugi::xml_document xml;
    // Document type declarations are parsed, to be refused: their entities
    // would be left in the texts as written.
    pugi::xml_parse_result parsed = xml.load_buffer(
        bytes.data(), bytes.size(),
        pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype, pugi::encoding_auto);
    if (!parsed) {
        if (problem)
            *problem = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset) + ")";
        return false;
    }
    for (pugi::xml_node node : xml.children()) {
        if (node.type() == pugi::node_doctype) {
            if (problem)
                *problem =
                    "holds a document type declaration (<!DOCTYPE>), which the import does not "
                    "read; remove it";
            return false;
        }
    }
    pugi::xml_node root = xml.document_element();
    if (std::strcmp(LocalName(root), "xliff") != 0) {
        if (problem)
            *problem = "not an XLIFF file (the root element is not <xliff>)";
        return false;
    }
    std::string version = root.attribute("version").value();
    if (!version.empty() && version.compare(0, 2, "1.") != 0) {
        if (problem)
            *problem = "is XLIFF " + version + "; only XLIFF 1.2 is read (export it as XLIFF 1.2)";
        return false;
    }
    for (pugi::xml_node fileNode : root.children()) {
        if (fileNode.type() != pugi::node_element || std::strcmp(LocalName(fileNode), "file") != 0)
            continue;
        if (file.language.empty())
            file.language = fileNode.attribute("target-language").value();
        ReadUnits(Child(fileNode, "body"), file);
    }
    return true;
}
