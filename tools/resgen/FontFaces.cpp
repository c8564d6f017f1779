#include "tools/resgen/FontFaces.h"

#include <string_view>

namespace zoptra::resgen {

namespace {

// GBK is simplified Chinese: its glyph shapes should be the simplified ones.
constexpr std::string_view kPreferredCollectionFamily = "Noto Sans CJK SC";

bool IsPreferred(FT_Face face) {
    return face->family_name != nullptr && face->family_name == kPreferredCollectionFamily;
}

}  // namespace

FontFaces::FontFaces() {
    FT_Init_FreeType(&library_);
}

FontFaces::~FontFaces() {
    for (auto& [role, face] : faces_) {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library_);
}

bool FontFaces::Load(const std::string& role, const std::string& path, std::string& error) {
    if (library_ == nullptr) {
        error = "FreeType did not start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
        error = "cannot open font " + path;
        return false;
    }
    const FT_Long count = face->num_faces;
    for (FT_Long i = 1; i < count && !IsPreferred(face); ++i) {
        FT_Face other = nullptr;
        if (FT_New_Face(library_, path.c_str(), i, &other) != 0) {
            continue;
        }
        if (IsPreferred(other)) {
            FT_Done_Face(face);
            face = other;
        } else {
            FT_Done_Face(other);
        }
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        error = "font " + path + " is not scalable";
        return false;
    }
    if (auto old = faces_.find(role); old != faces_.end()) {
        FT_Done_Face(old->second);
    }
    faces_[role] = face;
    return true;
}

FT_Face FontFaces::Face(const std::string& role) const {
    const auto it = faces_.find(role);
    return it == faces_.end() ? nullptr : it->second;
}

}  // namespace zoptra::resgen
