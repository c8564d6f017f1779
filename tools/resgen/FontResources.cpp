#include "tools/resgen/FontResources.h"

#include <cstdio>
#include <map>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "resources/AsciiCase.h"
#include "resources/DownloadItems.h"
#include "resources/FontShape.h"
#include "resources/ResourceNames.h"
#include "tools/resgen/CodePageDecoder.h"
#include "tools/resgen/InterCharSets.h"

namespace zoptra::resgen {

namespace {

constexpr std::string_view kSmallPrefix = "mini_";
constexpr int kKatakanaCodePage = 932;  // its single bytes: ASCII and half-width katakana
constexpr int kGbkCodePage = 936;
constexpr std::string_view kGbkExtension = "GB18030";

int CodePageOfFontItem(std::string_view name) {
    if (name.starts_with(kSmallPrefix)) {
        name.remove_prefix(kSmallPrefix.size());
    }
    if (name == "Katakana") {
        return kKatakanaCodePage;
    }
    if (name == "CP437_40x40") {
        return 437;
    }
    for (const auto& page : CodePages) {
        if (page.DisplayName.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < name.size(); ++i) {
            same = same && page.DisplayName[i] == static_cast<char16_t>(name[i]);
        }
        if (same) {
            return page.CodePageName;
        }
    }
    return 0;
}

std::string HexCode(int code, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, code);
    return text;
}

std::string CharName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

struct FontJob {
    std::string name;
    std::string itemName;
    FontShape shape;
};

class FontDrawer {
  public:
    FontDrawer(GlyphRenderer& renderer, std::vector<std::string>& coverage)
        : renderer_(renderer), coverage_(coverage) {}

    bool Draw(const FontJob& job, std::string& bytes, std::string& error) {
        missing_.clear();
        missingCount_ = 0;
        families_.clear();
        defined_ = 0;
        bytes.clear();
        bytes.reserve(static_cast<std::size_t>(job.shape.TotalBytes()));
        bool ok = true;
        switch (job.shape.Layout) {
            case FontLayout::CodePage:
            case FontLayout::Gbk:
                ok = DrawCodePage(job, bytes, error);
                break;
            case FontLayout::InterChar:
                ok = DrawInterChar(job, bytes, error);
                break;
        }
        if (ok) {
            std::string line = job.name + ": " + std::to_string(defined_) + " characters;";
            for (const auto& [family, count] : families_) {
                line += " " + family + " " + std::to_string(count) + ",";
            }
            line += " no glyph " + std::to_string(missingCount_);
            coverage_.push_back(line + missing_);
        }
        return ok;
    }

  private:
    void Cell(char32_t c, int code, int digits, const FontShape& shape, CellStyle style,
              std::string& bytes) {
        if (c != 0) {
            ++defined_;
            const std::string family = renderer_.FamilyOf(c, style);
            if (family.empty()) {
                ++missingCount_;
                missing_ += " " + HexCode(code, digits) + "=" + CharName(c);
            } else {
                ++families_[family];
            }
        }
        bytes += renderer_.Render(c, shape.Width, shape.Height, style);
    }

    bool DrawCodePage(const FontJob& job, std::string& bytes, std::string& error) {
        const bool gbk = job.shape.Layout == FontLayout::Gbk;
        const int page = gbk ? kGbkCodePage : CodePageOfFontItem(job.itemName);
        const auto iconvName = IconvNameOfCodePage(page);
        if (!iconvName) {
            error = job.name + ": no code page for item " + job.itemName;
            return false;
        }
        CodePageDecoder decoder{std::string(*iconvName)};
        if (!decoder.ok()) {
            error = job.name + ": iconv cannot open " + std::string(*iconvName);
            return false;
        }
        // iconv's 936 leaves out the GBK codes that Windows maps to private-use characters;
        // GB 18030, whose two-byte codes extend GBK, gives most of them a real character.
        CodePageDecoder extension{gbk ? std::string(kGbkExtension) : std::string("ASCII")};
        const CellStyle style = gbk ? CellStyle::Ideographic : CellStyle::Text;
        for (int i = 0; i < job.shape.GlyphCount(); ++i) {
            const int code = GlyphCode(job.shape.Layout, i);
            std::string in;
            if (gbk) {
                in += static_cast<char>(code >> 8);
            }
            in += static_cast<char>(code & 0xFF);
            char32_t c = decoder.Decode(in);
            if (c == 0 && gbk) {
                c = extension.Decode(in);
                c = IsPrivateUse(c) ? 0 : c;
            }
            Cell(c, code, gbk ? 4 : 2, job.shape, style, bytes);
        }
        return true;
    }

    bool DrawInterChar(const FontJob& job, std::string& bytes, std::string& error) {
        const auto set = InterCharSetOf(job.itemName);
        if (!set) {
            error = job.name + ": no character set for item " + job.itemName;
            return false;
        }
        for (int i = 0; i < job.shape.GlyphCount(); ++i) {
            Cell((*set)[static_cast<std::size_t>(i)], GlyphCode(job.shape.Layout, i), 2, job.shape,
                 CellStyle::Text, bytes);
        }
        return true;
    }

    GlyphRenderer& renderer_;
    std::vector<std::string>& coverage_;
    std::string missing_;
    int missingCount_ = 0;
    std::map<std::string, int> families_;
    int defined_ = 0;
};

}  // namespace

bool BuildFontResources(GlyphRenderer& renderer, ResourceList& out,
                        std::vector<std::string>& coverage, std::string& error) {
    FontDrawer drawer(renderer, coverage);
    // Model row 0 stands for the 480 x 272 panel, row 2 for the 800 x 480 panel.
    for (const int modelRow : {0, 2}) {
        for (int row = 0; IsFontItemRow(row); ++row) {
            const auto shape = FontShapeOfItem(row, modelRow);
            if (!shape) {
                continue;
            }
            FontJob job{AsciiUpper(FontResourceName(row, modelRow)),
                        std::string(DownloadItems[static_cast<std::size_t>(row)].Name), *shape};
            NamedResource resource{job.name, {}};
            if (!drawer.Draw(job, resource.bytes, error)) {
                return false;
            }
            out.push_back(std::move(resource));
        }
    }
    return true;
}

}  // namespace zoptra::resgen
