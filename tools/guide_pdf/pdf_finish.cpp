/*
 * Takes a PDF held in memory and gives it back with corrected text extraction, clickable links,
 * turned pages and an outline. finishPdf is the way in: it runs finish, which reads the bytes with
 * qpdf, records each page's object and box, and then changes the object tree in place before
 * writing it out again. Text is corrected by matching a font dictionary's name with the PostScript
 * name of a face and rewriting its ToUnicode map. Links and outline entries share the recorded
 * page boxes, so those must be gathered first. A failure comes back as a message, and the caller's
 * bytes are replaced only on success.
 */
#include "guide_pdf/pdf_finish.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>

namespace guide {

namespace {

// ---- Characters of the glyphs ----

// Code points that share a glyph with a common character and are not what a text means: controls
// (the tab drawn as a space), the radical blocks and the compatibility ideographs.
bool lookAlike(char32_t c)
{
    // U+00A0 stays outside the ranges. Where it shares the space's glyph, U+0020 still wins in
    // commonCharacters, because lower codes are met first.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF);
}

// For every glyph of `face` that a look-alike names: the first common character with that glyph.
QHash<quint32, char32_t> commonCharacters(const QRawFont& face, QHash<char32_t, quint32>& glyphOfLookAlike)
{
    // Both lists grow together, so index i means the same character in each. Surrogates are left
    // out because one alone is no character, and with them gone each QChar is one whole code
    // point. Only the Basic Multilingual Plane is covered.
    QList<QChar> chars;
    QList<char32_t> codes;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        chars.append(QChar(char16_t(c)));
        codes.append(c);
    }
    QList<quint32> glyphs(chars.size());
    int count = int(glyphs.size());
    // The whole range is asked for in one call. If it fails, both maps stay empty and better()
    // falls back on its fixed rules.
    if (!face.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &count))
        return {};
    QHash<quint32, char32_t> common;
    for (int i = 0; i < count && i < codes.size(); ++i) {
        // Glyph 0 is the face's "missing" glyph. Kept, it would tie together all the characters
        // the face lacks and turn one into another.
        if (glyphs[i] == 0)
            continue;
        // Codes rise through the loop, so the first one stored for a glyph is the lowest. If tab
        // and space both have glyph 3, the tab is stored as a look-alike of glyph 3 and the space
        // as its common character, and better() then turns the tab into a space.
        if (lookAlike(codes[i]))
            glyphOfLookAlike.insert(codes[i], glyphs[i]);
        else if (!common.contains(glyphs[i]))
            common.insert(glyphs[i], codes[i]);
    }
    return common;
}

// The two lookups for one face, used in a chain: look-alike to glyph, then glyph to common
// character. A default-made one has both empty and still serves fonts whose face is not known.
struct FaceCharacters {
    QHash<char32_t, quint32> glyphOfLookAlike;
    QHash<quint32, char32_t> common;

    // The face's own glyphs decide first, and the fixed rules below apply only when they give no
    // answer. A character that no rule covers comes back unchanged, so calling this on ordinary
    // text does no harm.
    char32_t better(char32_t c) const
    {
        const auto g = glyphOfLookAlike.constFind(c);
        if (g != glyphOfLookAlike.cend()) {
            const auto to = common.constFind(*g);
            if (to != common.cend())
                return *to;
        }
        if (c == U'\t')
            return U' ';
        // Compatibility normalization maps U+2F00 to U+4E00, for example. Unassigned codes at the
        // end of the block normalize to themselves, so there is always a first character to take.
        if (c >= 0x2F00 && c <= 0x2FDF) // a Kangxi radical stands for its ideograph
            return QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KC).at(0).unicode();
        return c;
    }
};

// ---- Character maps ----

// A ToUnicode map: character codes (the bytes of a string shown on a page) -> the text they stand
// for (UTF-16BE), and the code lengths it declares.
struct CharacterMap {
    std::vector<std::pair<std::string, std::string>> codeSpace; // low, high
    // Keyed by the raw code bytes, so codes of different lengths stay distinct. A code given twice
    // keeps the later text.
    std::map<std::string, std::string> text;
};

// An operand of a character map's block: a string, or the strings of an array.
struct Operand {
    // Exactly one entry for a plain string; an array may hold none, so front() needs isArray
    // checked first or the help of single().
    std::vector<std::string> strings;
    bool isArray = false;
};

class CharacterMapReader {
public:
    // Without allowEOF the end of the data would count as a bad token. With it, the tokenizer
    // returns tt_eof, on which the loop in read() ends normally.
    explicit CharacterMapReader(const std::string& data)
        : input_(std::make_shared<BufferInputSource>("character map", data))
    {
        tokenizer_.allowEOF();
    }

    // Walks the map's PostScript-like text and acts only on the three block-opening words;
    // everything else is skipped. The entry count before a block is ignored too, since the closing
    // word ends the block. Gives nullopt when a token or a block is malformed.
    std::optional<CharacterMap> read()
    {
        CharacterMap map;
        for (QPDFTokenizer::Token token = next(); token.getType() != QPDFTokenizer::tt_eof; token = next()) {
            if (token.getType() == QPDFTokenizer::tt_bad)
                return std::nullopt;
            if (token.getType() != QPDFTokenizer::tt_word)
                continue;
            const std::string& word = token.getValue();
            if (word == "begincodespacerange") {
                const auto operands = operandsUntil("endcodespacerange", 2);
                if (!operands)
                    return std::nullopt;
                // Stepping in pairs needs no bounds check, because operandsUntil returns only
                // whole groups.
                for (size_t i = 0; i < operands->size(); i += 2)
                    map.codeSpace.emplace_back(single((*operands)[i]), single((*operands)[i + 1]));
            } else if (word == "beginbfchar") {
                const auto operands = operandsUntil("endbfchar", 2);
                if (!operands)
                    return std::nullopt;
                for (size_t i = 0; i < operands->size(); i += 2)
                    map.text[single((*operands)[i])] = single((*operands)[i + 1]);
            } else if (word == "beginbfrange") {
                const auto operands = operandsUntil("endbfrange", 3);
                if (!operands || !addRanges(*operands, map))
                    return std::nullopt;
            }
        }
        return map;
    }

private:
    // The last argument lets a malformed token come back as tt_bad instead of being thrown, so the
    // reader can answer with nullopt.
    QPDFTokenizer::Token next() { return tokenizer_.readToken(input_, "character map", true); }

    static std::string single(const Operand& operand)
    {
        return operand.strings.empty() ? std::string() : operand.strings.front();
    }

    // The operands up to the word `end`, in groups of `group`, the first of each a string.
    std::optional<std::vector<Operand>> operandsUntil(const std::string& end, size_t group)
    {
        // The end word is consumed here, so read() carries on just after the block. An empty block
        // gives an empty list, which is valid.
        std::vector<Operand> operands;
        for (QPDFTokenizer::Token token = next();; token = next()) {
            const auto type = token.getType();
            if (type == QPDFTokenizer::tt_word && token.getValue() == end)
                break;
            if (type == QPDFTokenizer::tt_string) {
                operands.push_back({{token.getValue()}, false});
            } else if (type == QPDFTokenizer::tt_array_open) {
                Operand array{{}, true};
                // The inner loop moves the same token along, so it stops on the token after the
                // last string. That must be the closing bracket; the outer loop then steps past
                // it.
                for (token = next(); token.getType() == QPDFTokenizer::tt_string; token = next())
                    array.strings.push_back(token.getValue());
                if (token.getType() != QPDFTokenizer::tt_array_close)
                    return std::nullopt;
                operands.push_back(std::move(array));
            } else {
                return std::nullopt; // a name for a glyph, or the map ends early: not a ToUnicode map
            }
        }
        if (operands.size() % group != 0)
            return std::nullopt;
        // The first operand of a group is a character code. An empty one could not stand for any
        // bytes on a page, and an array there would have no single code.
        for (size_t i = 0; i < operands.size(); i += group)
            if (operands[i].isArray || operands[i].strings.front().empty())
                return std::nullopt;
        return operands;
    }

    // "low high text" (the text's last unit counting up along the range) or "low high [texts]".
    static bool addRanges(const std::vector<Operand>& operands, CharacterMap& map)
    {
        // For the operands 0041, 0043 and 0061 the loop stores 0041 as 0061, 0042 as 0062 and 0043
        // as 0063. Both ends of the range belong to it.
        for (size_t i = 0; i < operands.size(); i += 3) {
            std::string code = single(operands[i]);
            const std::string last = single(operands[i + 1]);
            const Operand& value = operands[i + 2];
            // Equal lengths and low not above high guarantee that counting up from `code` meets
            // `last`. Without this the loop below would run on to its limit.
            if (last.size() != code.size() || last < code || (!value.isArray && value.strings.front().empty()))
                return false;
            std::string text = value.strings.empty() ? std::string() : value.strings.front();
            // With an array, entry k belongs to the k-th code of the range; codes past the array's
            // end get no text. The end test comes before the width limit, so a range of exactly
            // 65536 codes is still accepted.
            for (size_t k = 0;; ++k) {
                if (!value.isArray)
                    map.text[code] = text;
                else if (k < value.strings.size())
                    map.text[code] = value.strings[k];
                if (code == last)
                    break;
                if (k >= 0xFFFF)
                    return false; // wider than any font's glyphs
                increment(code, code.size());
                // Only the last UTF-16 unit counts up: 0066 0069 becomes 0066 006A, and a carry
                // never reaches the unit before it.
                increment(text, 2);
            }
        }
        return true;
    }

    // Adds one to the number the last `width` bytes of `bytes` make.
    static void increment(std::string& bytes, size_t width)
    {
        // Goes from the last byte towards the first and stops at the first byte that does not wrap
        // to zero. 00FF becomes 0100, while FFFF with a width of 2 wraps to 0000.
        for (size_t i = bytes.size(), n = 0; i-- > 0 && n < width; ++n) {
            auto& byte = reinterpret_cast<unsigned char&>(bytes[i]);
            if (++byte != 0)
                return;
        }
    }

    std::shared_ptr<InputSource> input_;
    QPDFTokenizer tokenizer_;
};

std::string hexString(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (const char c : bytes) {
        // A plain char may be signed, and a byte such as 0x9F would then give a negative index
        // into the digits.
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out + '>';
}

// Ranges were already spread out by the reader, so each code is written as a single bfchar entry.
// That keeps the output valid after texts within a former range have been changed one by one.
std::string writeCharacterMap(const CharacterMap& map)
{
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n";
    std::vector<std::pair<std::string, std::string>> codeSpace = map.codeSpace;
    // A map that declares no code lengths gets the full two-byte range, 0000 to FFFF.
    if (codeSpace.empty())
        codeSpace.emplace_back(std::string(2, '\0'), std::string(2, '\xFF'));
    out += std::to_string(codeSpace.size()) + " begincodespacerange\n";
    for (const auto& [low, high] : codeSpace)
        out += hexString(low) + ' ' + hexString(high) + '\n';
    out += "endcodespacerange\n";
    auto it = map.text.cbegin();
    // The iterator runs on across blocks while `left` counts down: 250 entries make blocks of 100,
    // 100 and 50. An empty map writes no block.
    for (size_t left = map.text.size(); left > 0;) {
        const size_t n = std::min<size_t>(100, left); // at most 100 entries a block
        out += std::to_string(n) + " beginbfchar\n";
        for (size_t k = 0; k < n; ++k, ++it)
            out += hexString(it->first) + ' ' + hexString(it->second) + '\n';
        out += "endbfchar\n";
        left -= n;
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Big-endian UTF-16, as a ToUnicode map needs. U+1F600 leaves 0xF600 after the subtraction, whose
// upper bits give D83D and lower ten bits DE00, so the bytes are D8 3D DE 00.
std::string utf16(char32_t c)
{
    std::string out;
    const auto unit = [&](char32_t u) {
        out += char(u >> 8);
        out += char(u & 0xFF);
    };
    if (c >= 0x10000) {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        unit(c);
    }
    return out;
}

// The face's own name for a font dictionary's /BaseFont, without a subset's prefix.
QString baseFontName(QPDFObjectHandle font)
{
    // qpdf returns a name with its leading slash, which substr drops: /ABCDEF+Face-Bold becomes
    // Face-Bold. The result must equal what postScriptName gives for the same face, or the generic
    // rules are used.
    QPDFObjectHandle name = font.getKey("/BaseFont");
    if (!name.isName())
        return {};
    static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+"));
    return QString::fromStdString(name.getName().substr(1)).remove(subset);
}

QString fixCharacterMaps(QPDF& pdf, const QList<QRawFont>& faces)
{
    QHash<QString, FaceCharacters> byName;
    for (const QRawFont& face : faces) {
        const QString name = postScriptName(face);
        // Building the tables asks the face for over 63000 characters, so it is done once per
        // name; a later face of the same name is passed over. A nameless face could not be matched
        // to a font dictionary.
        if (name.isEmpty() || byName.contains(name))
            continue;
        FaceCharacters chars;
        // The call also fills glyphOfLookAlike, so both halves of `chars` are complete before it
        // is stored.
        chars.common = commonCharacters(face, chars.glyphOfLookAlike);
        byName.insert(name, chars);
    }
    const FaceCharacters generic;
    std::set<QPDFObjGen> done;
    for (QPDFObjectHandle font : pdf.getAllObjects()) {
        if (!font.isDictionaryOfType("/Font"))
            continue;
        QPDFObjectHandle toUnicode = font.getKey("/ToUnicode");
        // Font dictionaries may share one ToUnicode stream. It is handled once, with the face of
        // the first font that refers to it.
        if (!toUnicode.isStream() || !done.insert(toUnicode.getObjGen()).second)
            continue;
        const std::shared_ptr<Buffer> data = toUnicode.getStreamData(qpdf_dl_generalized);
        std::optional<CharacterMap> map =
            CharacterMapReader(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize())).read();
        if (!map)
            return QStringLiteral("the character map %1 is not one of a text layer")
                .arg(QString::fromStdString(toUnicode.getObjGen().unparse(' ')));
        const auto chars = byName.constFind(baseFontName(font));
        const FaceCharacters& face = chars != byName.cend() ? *chars : generic;
        for (auto& [code, text] : map->text) {
            // Two bytes are one UTF-16 unit. Longer texts, such as the letters of a ligature or a
            // surrogate pair, are left as they are, and so is an empty one.
            if (text.size() != 2)
                continue; // more than one character: not a glyph's look-alike
            const auto byte = [&two = text](size_t i) { return char32_t(static_cast<unsigned char>(two[i])); };
            // The bytes 2F 00 join to U+2F00; if better() turns that into U+4E00, the bytes 4E 00
            // are stored. What better() returns fits one unit here, so the text keeps its length.
            text = utf16(face.better(byte(0) << 8 | byte(1)));
        }
        // The new data is plain text, so the null filter and null parameters replace those that
        // described the old stream's encoding.
        toUnicode.replaceStreamData(writeCharacterMap(*map), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
    return {};
}

// ---- Navigation ----

// A page and the box it is shown in (destinations and links are in its unturned space).
struct PageFrame {
    // A qpdf handle refers to the object instead of copying it, so a change made through any copy
    // of this one reaches the document.
    QPDFObjectHandle page;
    QPDFObjectHandle::Rectangle box;
};

QPDFObjectHandle real(double v)
{
    return QPDFObjectHandle::newReal(v, 2);
}

QPDFObjectHandle destination(const std::vector<PageFrame>& pages, const PdfPlace& place)
{
    // A target page out of range goes to the nearest existing page. `pages` must not be empty,
    // which finish checks beforehand.
    const PageFrame& to = pages[size_t(std::clamp(place.page, 0, int(pages.size()) - 1))];
    // `top` is measured down from the page's upper edge while PDF coordinates rise, so it is taken
    // from the box's top: 100 on a box reaching 842 gives 742. The null zoom leaves the viewer's
    // zoom alone.
    return QPDFObjectHandle::newArray({to.page, QPDFObjectHandle::newName("/XYZ"), real(to.box.llx),
                                       real(to.box.ury - place.top), QPDFObjectHandle::newNull()});
}

// Items of one level under `parent`, each with its own children: the first and last item and the
// count of items shown when everything above is open.
struct Branch {
    // Both handles stay uninitialized while the branch has no items, and that is how emptiness is
    // tested.
    QPDFObjectHandle first;
    QPDFObjectHandle last;
    int count = 0;
};

// Builds the tree from a flat list in reading order, with `at` as the one cursor all recursion
// levels share. Levels 1, 2, 2, 1 give a first item with two children and a second with none, and
// a count of 4. A level that jumped by two would match no loop and end the walk early, so the
// caller evens out the levels first.
Branch addOutline(QPDF& pdf, const std::vector<OutlineItem>& items, size_t& at, QPDFObjectHandle parent, int level,
                  const std::vector<PageFrame>& pages)
{
    Branch branch;
    while (at < items.size() && items[at].level == level) {
        const OutlineItem& item = items[at++];
        QPDFObjectHandle self = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        self.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(item.title.toStdString()));
        self.replaceKey("/Parent", parent);
        self.replaceKey("/Dest", destination(pages, item.target));
        if (branch.last.isInitialized()) {
            branch.last.replaceKey("/Next", self);
            self.replaceKey("/Prev", branch.last);
        } else {
            branch.first = self;
        }
        branch.last = self;
        const Branch children = addOutline(pdf, items, at, self, level + 1, pages);
        if (children.first.isInitialized()) {
            // Parts stand open, showing their sections; sections stand closed.
            self.replaceKey("/First", children.first);
            self.replaceKey("/Last", children.last);
            // In an outline a negative count marks a closed item. What lies under a closed item is
            // not visible, so only open parts add their children to the branch's count.
            self.replaceKey("/Count", QPDFObjectHandle::newInteger(level == 1 ? children.count : -children.count));
            if (level == 1)
                branch.count += children.count;
        }
        ++branch.count;
    }
    return branch;
}

QString addLinks(QPDF& pdf, const std::vector<PdfLink>& links, const std::vector<PageFrame>& pages)
{
    for (const PdfLink& link : links) {
        // A link whose own page does not exist is dropped, whereas a target out of range is moved
        // to the nearest page by destination().
        if (link.page < 0 || link.page >= int(pages.size()))
            continue;
        const PageFrame& on = pages[size_t(link.page)];
        const QRectF& r = link.area;
        QPDFObjectHandle annotation =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>"));
        // The order is left, bottom, right, top, with heights turned over as for destinations. An
        // area from 100 to 120 below the top of a box reaching 842 gives 722 and 742.
        const std::vector<QPDFObjectHandle> rect = {real(on.box.llx + r.left()), real(on.box.ury - r.bottom()),
                                                    real(on.box.llx + r.right()), real(on.box.ury - r.top())};
        annotation.replaceKey("/Rect", QPDFObjectHandle::newArray(rect));
        annotation.replaceKey("/Dest", destination(pages, link.target));
        QPDFObjectHandle page = on.page;
        if (!page.hasKey("/Annots"))
            page.replaceKey("/Annots", QPDFObjectHandle::newArray());
        // Appending changes the array the page already holds, so annotations present before are
        // kept.
        QPDFObjectHandle list = page.getKey("/Annots");
        if (!list.isArray())
            return QStringLiteral("the page %1 holds its annotations in a form not read here").arg(link.page + 1);
        list.appendItem(annotation);
    }
    return {};
}

void addOutline(QPDF& pdf, const std::vector<OutlineItem>& outline, const std::vector<PageFrame>& pages)
{
    if (outline.empty())
        return;
    // A heading deeper than one below the last goes one below it.
    std::vector<OutlineItem> items = outline;
    // Starting from 0 forces the first item to level 1, so the tree is never empty. Levels 2, 3,
    // 1, 3 become 1, 2, 1, 2.
    int previous = 0;
    for (OutlineItem& item : items)
        previous = item.level = std::clamp(item.level, 1, previous + 1);
    QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    size_t at = 0;
    const Branch top = addOutline(pdf, items, at, root, 1, pages);
    root.replaceKey("/First", top.first);
    root.replaceKey("/Last", top.last);
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(top.count));
    // Open at the start.
    QPDFObjectHandle catalog = pdf.getRoot();
    catalog.replaceKey("/Outlines", root);
    catalog.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

QString firstWarning(QPDF& pdf)
{
    // qpdf clears its list when it hands the warnings over, so a later call reports only what has
    // come up since.
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    return warnings.empty() ? QString() : QString::fromStdString(warnings.front().what());
}

// The finished file, or why there is none.
QString finish(const QByteArray& in, QByteArray& out, const PdfNavigation& navigation, const QList<QRawFont>& faces)
{
    QPDF pdf;
    // A file the writer left damaged fails the build rather than ship repaired on a guess.
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    // qpdf reads from this memory without copying it, and loads objects as they are needed. `in`
    // must therefore stay unchanged until writing is done, which is why the result goes into a
    // separate array.
    pdf.processMemoryFile("the PDF written", in.constData(), size_t(in.size()));

    std::vector<PageFrame> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle box = page.getMediaBox();
        if (!box.isRectangle())
            return QStringLiteral("the page %1 has no size").arg(pages.size() + 1);
        const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
        // A media box may name any two opposite corners. Sorting them makes ury the upper edge, on
        // which the height calculations for links and destinations rely.
        const QPDFObjectHandle::Rectangle upright(std::min(r.llx, r.urx), std::min(r.lly, r.ury),
                                                  std::max(r.llx, r.urx), std::max(r.lly, r.ury));
        pages.push_back({page.getObjectHandle(), upright});
    }
    if (pages.empty())
        return QStringLiteral("no pages");

    if (QString error = fixCharacterMaps(pdf, faces); !error.isEmpty())
        return error;
    if (QString error = addLinks(pdf, navigation.links, pages); !error.isEmpty())
        return error;
    // A page whose picture lies turned is shown turned back.
    for (const int turned : navigation.turnedPages)
        if (turned >= 0 && turned < int(pages.size()))
            QPDFPageObjectHelper(pages[size_t(turned)].page).rotatePage(90, false);
    addOutline(pdf, navigation.outline, pages);
    if (QString warning = firstWarning(pdf); !warning.isEmpty())
        return warning;

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Every page stays an object of its own, readable in the file as it is (object streams would
    // also need a newer PDF version than the writer's).
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    // Writing can load objects not touched before, so warnings are checked again before the result
    // is handed out.
    if (QString warning = firstWarning(pdf); !warning.isEmpty())
        return warning;
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    out = QByteArray(reinterpret_cast<const char*>(written->getBuffer()), qsizetype(written->getSize()));
    return {};
}

} // namespace

QString postScriptName(const QRawFont& face)
{
    const QByteArray name = face.fontTable("name");
    if (name.size() < 6)
        return {};
    // Reads past the end of the table give 0 instead of touching foreign memory. A cut-off record
    // then has id 0 and is skipped.
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= name.size() ? qFromBigEndian<quint16>(name.constData() + at) : quint16(0);
    };
    const int count = u16(2);
    const int strings = u16(4);
    QString fallback;
    for (int i = 0; i < count; ++i) {
        // The header takes 6 bytes and each record 12, so record 2 starts at byte 30. A string's
        // offset counts from the start of the string storage, not of the table.
        const qsizetype rec = 6 + 12 * i;
        const int platform = u16(rec);
        const int id = u16(rec + 6);
        const int length = u16(rec + 8);
        const int offset = u16(rec + 10);
        // Name id 6 is the PostScript name. A string reaching beyond the table is passed over, and
        // the search goes on.
        if (id != 6 || strings + offset + length > name.size())
            continue;
        const QByteArray raw = name.mid(strings + offset, length);
        // Platforms 3 and 0 hold big-endian UTF-16 and end the search at once. Platform 1 holds
        // single bytes and is used only if neither of them turns up.
        if (platform == 3 || platform == 0) {
            QString text;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                text.append(QChar(char16_t(qFromBigEndian<quint16>(raw.constData() + k))));
            return text;
        }
        if (platform == 1)
            fallback = QString::fromLatin1(raw);
    }
    return fallback;
}

QString finishPdf(QByteArray& pdf, const PdfNavigation& navigation, const QList<QRawFont>& faces)
{
    QByteArray finished;
    try {
        if (QString error = finish(pdf, finished, navigation, faces); !error.isEmpty())
            return error;
    } catch (const std::exception& e) { // qpdf tells what it could not read or write by exceptions
        return QString::fromStdString(e.what());
    }
    // Reached only when finish succeeded, so on an error or an exception `pdf` still holds the
    // bytes it came with.
    pdf = finished;
    return {};
}

} // namespace guide
