#include "guide_pdf/pdf_finish.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QtEndian>
#include <optional>

namespace guide {

namespace {

// ---- Reading the file the writer left ----

struct PdfFile {
    const QByteArray& data;
    QMap<int, qsizetype> offsets; // object number -> where "n 0 obj" starts
    int size = 0;                 // the trailer's /Size
    int root = 0;
    int info = 0;
    qsizetype xref = 0;

    // The text between "n 0 obj" and "endobj", or empty.
    QByteArray object(int number) const
    {
        const qsizetype at = offsets.value(number, -1);
        if (at < 0)
            return {};
        const qsizetype begin = data.indexOf("obj", at);
        const qsizetype end = data.indexOf("endobj", begin);
        if (begin < 0 || end < 0)
            return {};
        return data.mid(begin + 3, end - begin - 3).trimmed();
    }
};

std::optional<int> reference(const QByteArray& dict, const char* key)
{
    const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
    const auto m = re.match(QString::fromLatin1(dict));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

QString readXref(const QByteArray& data, PdfFile& file)
{
    const qsizetype start = data.lastIndexOf("startxref");
    if (start < 0)
        return QStringLiteral("no startxref");
    bool ok = false;
    file.xref = data.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || !data.mid(file.xref, 4).startsWith("xref"))
        return QStringLiteral("no cross-reference table where startxref points");
    qsizetype at = data.indexOf('\n', file.xref) + 1;
    // Subsections "first count" followed by 20-byte entries, up to the trailer.
    while (at > 0 && at < data.size() && !data.mid(at, 7).startsWith("trailer")) {
        const qsizetype eol = data.indexOf('\n', at);
        const QList<QByteArray> head = data.mid(at, eol - at).trimmed().split(' ');
        if (head.size() != 2)
            return QStringLiteral("unreadable cross-reference table");
        const int first = head[0].toInt();
        const int count = head[1].toInt();
        at = eol + 1;
        for (int i = 0; i < count; ++i, at += 20) {
            const QByteArray entry = data.mid(at, 20);
            if (entry.size() < 18)
                return QStringLiteral("cut cross-reference table");
            if (entry[17] == 'n')
                file.offsets.insert(first + i, entry.left(10).toLongLong());
        }
    }
    const QByteArray trailer = data.mid(at, data.indexOf(">>", at) + 2 - at);
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    const auto size = sizeRe.match(QString::fromLatin1(trailer));
    const auto root = reference(trailer, "Root");
    if (!size.hasMatch() || !root)
        return QStringLiteral("no /Size or /Root in the trailer");
    file.size = size.captured(1).toInt();
    file.root = *root;
    file.info = reference(trailer, "Info").value_or(0);
    return {};
}

std::vector<int> pageObjects(const PdfFile& file, QString& error)
{
    const auto pages = reference(file.object(file.root), "Pages");
    const QByteArray tree = pages ? file.object(*pages) : QByteArray();
    static const QRegularExpression kidsRe(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    const auto kids = kidsRe.match(QString::fromLatin1(tree));
    std::vector<int> result;
    if (!kids.hasMatch()) {
        error = QStringLiteral("no page list");
        return result;
    }
    static const QRegularExpression refRe(QStringLiteral("(\\d+)\\s+0\\s+R"));
    for (auto it = refRe.globalMatch(kids.captured(1)); it.hasNext();)
        result.push_back(it.next().captured(1).toInt());
    return result;
}

// ---- Characters of the glyphs ----

// Code points that share a glyph with a common character and are not what a text means: controls
// (the tab drawn as a space), the radical blocks and the compatibility ideographs.
bool lookAlike(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF);
}

// For every glyph of `face` that a look-alike names: the first common character with that glyph.
QHash<quint32, char32_t> commonCharacters(const QRawFont& face, QHash<char32_t, quint32>& glyphOfLookAlike)
{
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
    if (!face.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &count))
        return {};
    QHash<quint32, char32_t> common;
    for (int i = 0; i < count && i < codes.size(); ++i) {
        if (glyphs[i] == 0)
            continue;
        if (lookAlike(codes[i]))
            glyphOfLookAlike.insert(codes[i], glyphs[i]);
        else if (!common.contains(glyphs[i]))
            common.insert(glyphs[i], codes[i]);
    }
    return common;
}

struct FaceCharacters {
    QHash<char32_t, quint32> glyphOfLookAlike;
    QHash<quint32, char32_t> common;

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
        if (c >= 0x2F00 && c <= 0x2FDF) // a Kangxi radical stands for its ideograph
            return QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KC).at(0).unicode();
        return c;
    }
};

QString hexUtf16(const QString& text)
{
    QByteArray out;
    for (QChar ch : text)
        out += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    return QString::fromLatin1(out);
}

QString fromHexUtf16(const QString& hex)
{
    QString text;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        text.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
    return text;
}

// glyph (CID) -> text, from a CMap as the writer writes it (bfrange lists and runs, bfchar).
QMap<int, QString> readCMap(const QByteArray& cmap)
{
    QMap<int, QString> map;
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression rangeBlock(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rangeLine(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression hexRe(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto b = rangeBlock.globalMatch(text); b.hasNext();) {
        const QString block = b.next().captured(1);
        for (auto l = rangeLine.globalMatch(block); l.hasNext();) {
            const auto m = l.next();
            const int from = m.captured(1).toInt(nullptr, 16);
            const int to = m.captured(2).toInt(nullptr, 16);
            const QString value = m.captured(3);
            if (value.startsWith(QLatin1Char('['))) {
                int cid = from;
                for (auto v = hexRe.globalMatch(value); v.hasNext() && cid <= to; ++cid)
                    map.insert(cid, fromHexUtf16(v.next().captured(1)));
            } else {
                QString first = fromHexUtf16(value.mid(1, value.size() - 2));
                for (int cid = from; cid <= to && !first.isEmpty(); ++cid) {
                    map.insert(cid, first);
                    first.back() = QChar(char16_t(first.back().unicode() + 1));
                }
            }
        }
    }
    static const QRegularExpression charBlock(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression charLine(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    for (auto b = charBlock.globalMatch(text); b.hasNext();) {
        const QString block = b.next().captured(1);
        for (auto l = charLine.globalMatch(block); l.hasNext();) {
            const auto m = l.next();
            map.insert(m.captured(1).toInt(nullptr, 16), fromHexUtf16(m.captured(2)));
        }
    }
    return map;
}

QByteArray writeCMap(const QMap<int, QString>& map)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QList<int> cids = map.keys();
    for (qsizetype i = 0; i < cids.size(); i += 100) { // at most 100 entries a block
        const qsizetype n = std::min<qsizetype>(100, cids.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k)
            out += '<' + QByteArray::number(cids[k], 16).rightJustified(4, '0').toUpper() + "> <"
                   + hexUtf16(map.value(cids[k])).toLatin1() + ">\n";
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// ---- Writing the update ----

QByteArray number(double v)
{
    return QByteArray::number(v, 'f', 2);
}

QByteArray textString(const QString& text)
{
    return "<FEFF" + hexUtf16(text).toLatin1() + '>';
}

struct Update {
    QMap<int, QByteArray> objects; // number -> body
    int next = 0;

    int add(const QByteArray& body)
    {
        objects.insert(next, body);
        return next++;
    }
};

constexpr double kPageHeight = 842.0; // the A4 MediaBox the writer gives every page

QByteArray destination(const std::vector<int>& pages, const PdfPlace& place)
{
    const int page = std::clamp(place.page, 0, int(pages.size()) - 1);
    return '[' + QByteArray::number(pages[page]) + " 0 R /XYZ 0 " + number(kPageHeight - place.top) + " null]";
}

// Items of one level under `parent`, each with its own children: returns the first and last
// object and the count of items shown when everything above is open.
struct Branch {
    int first = 0;
    int last = 0;
    int count = 0;
};

Branch addOutline(Update& update, const std::vector<OutlineItem>& items, size_t& at, int parent, int level,
                  const std::vector<int>& pages)
{
    Branch branch;
    std::vector<int> numbers;
    std::vector<QByteArray> bodies;
    while (at < items.size() && items[at].level == level) {
        const OutlineItem& item = items[at++];
        const int self = update.add({});
        numbers.push_back(self);
        QByteArray body = "<< /Title " + textString(item.title) + " /Parent " + QByteArray::number(parent)
                          + " 0 R /Dest " + destination(pages, item.target);
        const Branch children = addOutline(update, items, at, self, level + 1, pages);
        if (children.first) {
            // Parts stand open, showing their sections; sections stand closed.
            const int shown = level == 1 ? children.count : -children.count;
            body += " /First " + QByteArray::number(children.first) + " 0 R /Last "
                    + QByteArray::number(children.last) + " 0 R /Count " + QByteArray::number(shown);
            if (level == 1)
                branch.count += children.count;
        }
        bodies.push_back(body);
        ++branch.count;
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        QByteArray body = bodies[i];
        if (i > 0)
            body += " /Prev " + QByteArray::number(numbers[i - 1]) + " 0 R";
        if (i + 1 < numbers.size())
            body += " /Next " + QByteArray::number(numbers[i + 1]) + " 0 R";
        update.objects[numbers[i]] = body + " >>";
    }
    if (!numbers.empty()) {
        branch.first = numbers.front();
        branch.last = numbers.back();
    }
    return branch;
}

QString fixCharacterMaps(const PdfFile& file, const QList<QRawFont>& faces, Update& update)
{
    QHash<QString, FaceCharacters> byName;
    for (const QRawFont& face : faces) {
        const QString name = postScriptName(face);
        if (name.isEmpty() || byName.contains(name))
            continue;
        FaceCharacters chars;
        chars.common = commonCharacters(face, chars.glyphOfLookAlike);
        byName.insert(name, chars);
    }
    static const QRegularExpression baseFontRe(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/>\\[]+)"));
    const FaceCharacters generic;
    for (auto it = file.offsets.cbegin(); it != file.offsets.cend(); ++it) {
        // A font's dictionary is short; the head of an object tells (an image's data is not read).
        if (!file.data.mid(it.value(), 400).contains("/Type /Font"))
            continue;
        const QByteArray font = file.object(it.key());
        if (!font.contains("/ToUnicode"))
            continue;
        const auto toUnicode = reference(font, "ToUnicode");
        if (!toUnicode)
            continue;
        const QByteArray stream = file.object(*toUnicode);
        const qsizetype begin = stream.indexOf("stream");
        const qsizetype end = stream.lastIndexOf("endstream");
        if (begin < 0 || end < begin || stream.left(begin).contains("/Filter"))
            return QStringLiteral("the character map %1 is not plain text").arg(*toUnicode);
        QMap<int, QString> map = readCMap(stream.mid(begin + 6, end - begin - 6));
        const QString name = baseFontRe.match(QString::fromLatin1(font)).captured(1);
        const FaceCharacters& chars = byName.contains(name) ? byName[name] : generic;
        for (QString& text : map)
            if (text.size() == 1)
                text = QString(QChar(char16_t(chars.better(text.at(0).unicode()))));
        const QByteArray cmap = writeCMap(map);
        update.objects.insert(*toUnicode,
                              "<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "endstream");
    }
    return {};
}

} // namespace

QString postScriptName(const QRawFont& face)
{
    const QByteArray name = face.fontTable("name");
    if (name.size() < 6)
        return {};
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= name.size() ? qFromBigEndian<quint16>(name.constData() + at) : quint16(0);
    };
    const int count = u16(2);
    const int strings = u16(4);
    QString fallback;
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 6 + 12 * i;
        const int platform = u16(rec);
        const int id = u16(rec + 6);
        const int length = u16(rec + 8);
        const int offset = u16(rec + 10);
        if (id != 6 || strings + offset + length > name.size())
            continue;
        const QByteArray raw = name.mid(strings + offset, length);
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
    PdfFile file{pdf, {}, 0, 0, 0, 0};
    if (QString error = readXref(pdf, file); !error.isEmpty())
        return error;
    QString error;
    const std::vector<int> pages = pageObjects(file, error);
    if (pages.empty())
        return error.isEmpty() ? QStringLiteral("no pages") : error;

    Update update;
    update.next = file.size;
    if (error = fixCharacterMaps(file, faces, update); !error.isEmpty())
        return error;

    // The links, one list of annotations per page that has any.
    QMap<int, QList<int>> annotations;
    for (const PdfLink& link : navigation.links) {
        if (link.page < 0 || link.page >= int(pages.size()))
            continue;
        const QRectF& r = link.area;
        annotations[link.page].append(update.add(
            "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + number(r.left()) + ' '
            + number(kPageHeight - r.bottom()) + ' ' + number(r.right()) + ' ' + number(kPageHeight - r.top())
            + "] /Dest " + destination(pages, link.target) + " >>"));
    }
    // A page whose picture lies turned is shown turned back.
    for (int turned : navigation.turnedPages) {
        if (turned < 0 || turned >= int(pages.size()))
            continue;
        QByteArray dict = file.object(pages[turned]);
        if (!dict.endsWith(">>") || dict.contains("/Rotate"))
            continue;
        dict.insert(dict.size() - 2, "/Rotate 90\n");
        update.objects.insert(pages[turned], dict);
    }
    for (auto it = annotations.cbegin(); it != annotations.cend(); ++it) {
        const int page = pages[it.key()];
        const QByteArray dict = update.objects.value(page, file.object(page));
        QByteArray list = "[";
        for (int annot : it.value())
            list += ' ' + QByteArray::number(annot) + " 0 R";
        list += " ]";
        if (const auto annots = reference(dict, "Annots")) {
            // The writer's own list of this page is empty: the new one takes its place.
            update.objects.insert(*annots, list);
        } else if (!dict.contains("/Annots")) {
            QByteArray changed = dict;
            changed.insert(changed.lastIndexOf(">>"), "/Annots " + list + '\n');
            update.objects.insert(page, changed);
        } else {
            return QStringLiteral("the page %1 holds its annotations in a form not read here").arg(page);
        }
    }

    // The outline, open at the start.
    QByteArray catalog = file.object(file.root);
    if (!catalog.endsWith(">>"))
        return QStringLiteral("unreadable catalog");
    if (!navigation.outline.empty()) {
        // A heading deeper than one below the last goes one below it.
        std::vector<OutlineItem> items = navigation.outline;
        int previous = 0;
        for (OutlineItem& item : items)
            previous = item.level = std::clamp(item.level, 1, previous + 1);
        const int root = update.add({});
        size_t at = 0;
        const Branch top = addOutline(update, items, at, root, 1, pages);
        update.objects[root] = "<< /Type /Outlines /First " + QByteArray::number(top.first) + " 0 R /Last "
                               + QByteArray::number(top.last) + " 0 R /Count " + QByteArray::number(top.count) + " >>";
        catalog.chop(2);
        catalog += "/Outlines " + QByteArray::number(root) + " 0 R\n/PageMode /UseOutlines\n>>";
        update.objects.insert(file.root, catalog);
    }

    // Appended after the file as it is, with a table of its own pointing back at the first.
    QByteArray out = "\n";
    QMap<int, qsizetype> written;
    for (auto it = update.objects.cbegin(); it != update.objects.cend(); ++it) {
        written.insert(it.key(), pdf.size() + out.size());
        out += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const qsizetype xref = pdf.size() + out.size();
    out += "xref\n";
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        out += QByteArray::number(it.key()) + " 1\n" + QByteArray::number(it.value()).rightJustified(10, '0')
               + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(std::max(update.next, file.size)) + " /Root "
           + QByteArray::number(file.root) + " 0 R";
    if (file.info)
        out += " /Info " + QByteArray::number(file.info) + " 0 R";
    out += " /Prev " + QByteArray::number(file.xref) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    pdf += out;
    return {};
}

} // namespace guide
