/*
 * Keeps settings as a tree of keys and typed values in memory, one tree for the user and a
 * read-only one for the machine, and saves the user's as JSON. Loading runs from file to bytes to
 * JSON to nodes, and a file that fails at some step leaves its tree empty. A change edits the tree
 * first and then goes through changed(), which writes the whole file at once or, while a Batch is
 * open, leaves that to the outermost batch's end. A failed write keeps the change in memory,
 * marked dirty, for a later attempt.
 */
#include "platform/store/registrystore.h"

#include "platform/files/paths.h"
#include "platform/files/regularfile.h"
#include "platform/windows/dialogservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <algorithm>
#include <map>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

// ---- values ---------------------------------------------------------------------------------

RegValue RegValue::text(const QString& s, quint32 type)
{
    // The terminating NUL is part of the data: "ab" becomes 61 62 00, and an empty text is one
    // zero byte.
    QByteArray bytes = s.toUtf8();
    bytes.append('\0');
    return {type, bytes};
}

RegValue RegValue::multiText(const QStringList& texts)
{
    // Each text ends in a NUL and one more closes the list: "a", "bc" gives a 0 b c 0 0. An empty
    // list is a single zero byte, which encodeValue() stores as hex.
    QByteArray bytes;
    for (const QString& t : texts) {
        bytes.append(t.toUtf8());
        bytes.append('\0');
    }
    bytes.append('\0');
    return {REG_MULTI_SZ, bytes};
}

RegValue RegValue::dword(qint32 n)
{
    // Little-endian on every host, so 1 is 01 00 00 00 and the bytes mean the same wherever the
    // file is read.
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(n, bytes.data());
    return {REG_DWORD, bytes};
}

RegValue RegValue::binary(const QByteArray& bytes) { return {REG_BINARY, bytes}; }

QStringList splitKeyPath(const QString& path)
{
    // Leading, trailing and doubled backslashes vanish: "\A\\B\" gives A, B. An empty path gives
    // no parts, which callers take as the root itself.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// ---- tree -----------------------------------------------------------------------------------

namespace {

// Names match without regard to case. Every map lookup has to go through this, or a name stored
// folded is not found.
QString fold(const QString& name) { return name.toCaseFolded(); }

struct NamedValue {
    QString name;
    RegValue value;
};

struct Node {
    QString name;
    // A key owns its subtree, so erasing the entry drops everything below it.
    std::map<QString, std::unique_ptr<Node>> keys;   // by folded name
    std::map<QString, NamedValue> values;            // by folded name

    Node* child(const QString& n) const
    {
        const auto it = keys.find(fold(n));
        return it == keys.end() ? nullptr : it->second.get();
    }
    Node* ensureChild(const QString& n)
    {
        // One lookup serves both cases, since operator[] leaves an empty slot for a new name. A
        // key that exists keeps the spelling it was first given.
        auto& slot = keys[fold(n)];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->name = n;
        }
        return slot.get();
    }
};

const Node* find(const Node& root, const QString& path)
{
    const Node* node = &root;
    for (const QString& part : splitKeyPath(path)) {
        node = node->child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

// ---- file format ----------------------------------------------------------------------------
// {"format": "velmorane-settings", "version": 1, "root": {"keys": {...}, "values": {...}}}
// A value is {"type": "sz"|"expand_sz"|"dword"|"binary"|"multi_sz", and one of
// "text", "number", "texts" or "hex"}. Texts are written readably when their bytes allow it.

constexpr auto FormatName = "velmorane-settings";
// parse() takes exactly this number. Raising it without reading the old one makes every existing
// file count as unreadable.
constexpr int FormatVersion = 1;

const std::pair<quint32, const char*> TypeNames[] = {
    {REG_SZ, "sz"}, {REG_EXPAND_SZ, "expand_sz"}, {REG_BINARY, "binary"},
    {REG_DWORD, "dword"}, {REG_MULTI_SZ, "multi_sz"}, {REG_NONE, "none"},
};

QString typeName(quint32 type)
{
    for (const auto& [t, name] : TypeNames)
        if (t == type)
            return QLatin1String(name);
    // A type without a name is written as its decimal number, say "77", and typeFromName() reads
    // it back, so no type is lost.
    return QString::number(type);
}

std::optional<quint32> typeFromName(const QString& name)
{
    for (const auto& [t, n] : TypeNames)
        if (name == QLatin1String(n))
            return t;
    // A missing or empty type name ends here too and fails the conversion.
    bool ok = false;
    const uint t = name.toUInt(&ok);
    return ok ? std::optional<quint32>(t) : std::nullopt;
}

bool isCleanUtf8(const QByteArray& bytes)
{
    // Bytes that are not valid UTF-8 decode to replacement characters, which encode to other
    // bytes, so the comparison fails.
    QString decoded = QString::fromUtf8(bytes);
    return decoded.toUtf8() == bytes;
}

// A readable form is used only where decodeValue() rebuilds the very same bytes from it;
// everything else goes out as hex. A new form has to keep that round trip.
QJsonObject encodeValue(const RegValue& v)
{
    QJsonObject o{{QStringLiteral("type"), typeName(v.type)}};
    const QByteArray& d = v.data;
    // Exactly one NUL, at the end: a text with a NUL inside, or with none, would come back from
    // RegValue::text() with different bytes.
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && d.endsWith('\0')
        && d.indexOf('\0') == d.size() - 1 && isCleanUtf8(d.left(d.size() - 1))) {
        o.insert(QStringLiteral("text"), QString::fromUtf8(d.left(d.size() - 1)));
    } else if (v.type == REG_DWORD && d.size() == 4) {
        // Written signed, so FF FF FF FF appears as -1. Data of another length falls through to
        // hex.
        o.insert(QStringLiteral("number"), qFromLittleEndian<qint32>(d.constData()));
    } else if (v.type == REG_MULTI_SZ && d.endsWith(QByteArray(2, '\0')) && !d.startsWith('\0')
               && !d.left(d.size() - 2).contains(QByteArray(2, '\0')) && isCleanUtf8(d)) {
        // With the last two NULs cut off, a 0 b c 0 0 splits into "a" and "bc", and multiText()
        // puts both back.
        QJsonArray texts;
        for (const QByteArray& part : d.left(d.size() - 2).split('\0'))
            texts.append(QString::fromUtf8(part));
        o.insert(QStringLiteral("texts"), texts);
    } else {
        o.insert(QStringLiteral("hex"), QString::fromLatin1(d.toHex()));
    }
    return o;
}

// The field that is present, not the type, picks the byte layout; the type is only carried along.
// One value that gives nullopt makes decodeNode() reject the whole file.
std::optional<RegValue> decodeValue(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto type = typeFromName(o.value(QStringLiteral("type")).toString());
    if (!type)
        return std::nullopt;
    if (o.contains(QStringLiteral("text")) && o.value(QStringLiteral("text")).isString())
        return RegValue::text(o.value(QStringLiteral("text")).toString(), *type);
    if (o.contains(QStringLiteral("number")) && o.value(QStringLiteral("number")).isDouble()) {
        const double n = o.value(QStringLiteral("number")).toDouble();
        // The range is tested first because converting a double outside the integer's range is
        // undefined. The last test turns away fractions such as 1.5.
        if (n < -2147483648.0 || n > 2147483647.0 || n != qint64(n))
            return std::nullopt;
        RegValue v = RegValue::dword(qint32(n));
        // dword() sets its own type, so the one named in the file is put back; the list case below
        // does the same.
        v.type = *type;
        return v;
    }
    if (o.value(QStringLiteral("texts")).isArray()) {
        QStringList texts;
        for (const QJsonValue& t : o.value(QStringLiteral("texts")).toArray()) {
            if (!t.isString())
                return std::nullopt;
            texts << t.toString();
        }
        RegValue v = RegValue::multiText(texts);
        v.type = *type;
        return v;
    }
    if (o.value(QStringLiteral("hex")).isString()) {
        const QByteArray hex = o.value(QStringLiteral("hex")).toString().toLatin1();
        // fromHex() skips characters that are no hex digits, so encoding again and comparing
        // exposes them: "4x" comes back as "04". Upper-case digits are accepted.
        if (hex.size() % 2 != 0 || QByteArray::fromHex(hex).toHex() != hex.toLower())
            return std::nullopt;
        return RegValue{*type, QByteArray::fromHex(hex)};
    }
    return std::nullopt;
}

QJsonObject encodeNode(const Node& node)
{
    QJsonObject keys;
    // A key with nothing in it still gets an empty object here, so it survives a save and reload.
    for (const auto& [folded, child] : node.keys)
        keys.insert(child->name, encodeNode(*child));
    QJsonObject values;
    for (const auto& [folded, nv] : node.values)
        values.insert(nv.name, encodeValue(nv.value));
    QJsonObject o;
    if (!keys.isEmpty())
        o.insert(QStringLiteral("keys"), keys);
    if (!values.isEmpty())
        o.insert(QStringLiteral("values"), values);
    return o;
}

// Fills node recursively and stops at the first fault with error set. What was read until then
// stays in the tree, so the caller must discard it.
bool decodeNode(const QJsonObject& o, Node& node, QString* error)
{
    // Either member may be missing, as encodeNode() leaves out empty ones; one that is present
    // must be an object.
    const QJsonValue keys = o.value(QStringLiteral("keys"));
    const QJsonValue values = o.value(QStringLiteral("values"));
    if ((!keys.isUndefined() && !keys.isObject()) || (!values.isUndefined() && !values.isObject())) {
        *error = QStringLiteral("malformed key \"%1\"").arg(node.name);
        return false;
    }
    const QJsonObject keyObj = keys.toObject();
    for (auto it = keyObj.begin(); it != keyObj.end(); ++it) {
        // splitKeyPath() never yields an empty name or one with a backslash, so such a key could
        // not be reached by path.
        if (!it->isObject() || it.key().contains(QLatin1Char('\\')) || it.key().isEmpty()) {
            *error = QStringLiteral("malformed key \"%1\"").arg(it.key());
            return false;
        }
        // Keys that differ only in case land in the same node: their contents merge under the
        // first spelling.
        if (!decodeNode(it->toObject(), *node.ensureChild(it.key()), error))
            return false;
    }
    const QJsonObject valueObj = values.toObject();
    for (auto it = valueObj.begin(); it != valueObj.end(); ++it) {
        const auto v = decodeValue(*it);
        if (!v) {
            *error = QStringLiteral("malformed value \"%1\"").arg(it.key());
            return false;
        }
        // For values that differ only in case, the first spelling stays and the last value wins.
        // The unnamed value has an empty name, which the test below leaves as it is.
        auto& slot = node.values[fold(it.key())];
        if (slot.name.isEmpty())
            slot.name = it.key();
        slot.value = *v;
    }
    return true;
}

QByteArray serialise(const Node& root)
{
    QJsonObject doc{{QStringLiteral("format"), QLatin1String(FormatName)},
                    {QStringLiteral("version"), FormatVersion},
                    {QStringLiteral("root"), encodeNode(root)}};
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

// Empty string on success, else the reason the bytes are no settings file.
QString parse(const QByteArray& bytes, Node& root)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError)
        return QCoreApplication::translate("RegistryStore", "not valid JSON (%1 at offset %2)")
            .arg(pe.errorString())
            .arg(pe.offset);
    // object() is empty when the document is an array, so reading it before the isObject() test
    // does no harm.
    const QJsonObject o = doc.object();
    if (!doc.isObject() || o.value(QStringLiteral("format")).toString() != QLatin1String(FormatName))
        return QCoreApplication::translate("RegistryStore", "not a settings file");
    // A version that is missing or no integer becomes -1 and is refused as well.
    if (o.value(QStringLiteral("version")).toInt(-1) != FormatVersion)
        return QCoreApplication::translate("RegistryStore", "unknown format version %1")
            .arg(o.value(QStringLiteral("version")).toVariant().toString());
    if (!o.value(QStringLiteral("root")).isObject())
        return QCoreApplication::translate("RegistryStore", "no root key");
    QString error;
    if (!decodeNode(o.value(QStringLiteral("root")).toObject(), root, &error))
        return error;
    return QString();
}

// 64 << 20 is 67108864 bytes; the messages shift it back to print 64.
constexpr qint64 kLargestSettingsFile = qint64(64) << 20;

// Reads a settings file whole: only a regular file, checked on the opened descriptor (a
// FIFO must not block the start, a device must not be read without end), and not too large.
QString readSettingsFile(const QString& path, QByteArray* bytes)
{
    struct stat st {};
    QString reason;
    const int fd = regularfile::open(path, O_RDONLY, &reason, &st);
    if (fd < 0)
        return reason;
    if (st.st_size > kLargestSettingsFile) {
        ::close(fd);
        return QCoreApplication::translate("RegistryStore", "it is larger than %1 MB").arg(kLargestSettingsFile >> 20);
    }
    QFile file;
    // Once this succeeds the QFile closes the descriptor itself; only the failure branch has to do
    // it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    // Room for the size the file has; a file that grew meanwhile is read on, still capped.
    const qint64 expected = std::min<qint64>(st.st_size, kLargestSettingsFile) + 1;
    *bytes = file.read(expected);
    // One byte more than the size is asked for to notice growth. At 100 bytes 101 are requested:
    // getting 100 means the end, getting 101 means the file grew and the rest follows. The total
    // stops one byte past the limit, enough for the size test below.
    if (bytes->size() == expected && expected <= kLargestSettingsFile)
        bytes->append(file.read(kLargestSettingsFile + 1 - expected));
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (bytes->size() > kLargestSettingsFile)
        return QCoreApplication::translate("RegistryStore", "it is larger than %1 MB").arg(kLargestSettingsFile >> 20);
    return QString();
}

// Reads a file into root. Returns an empty string when it is absent or fine.
QString load(const QString& path, Node& root)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling one looks absent; the second test sends it on to be
    // read and reported.
    if (!info.exists() && !info.isSymLink())
        return QString();
    QByteArray bytes;
    QString reason = readSettingsFile(path, &bytes);
    if (reason.isEmpty())
        reason = parse(bytes, root);
    // parse() may have filled part of the tree before it failed, and half the settings must not
    // pass for all of them.
    if (!reason.isEmpty())
        root = Node{};
    return reason;
}

// Over the window the user is in, rather than at the screen's centre.
void tell(const QString& text)
{
    dialogs().message(QApplication::activeWindow(), MsgIcon::Exclamation, MsgButtons::OK, QString(), text);
}

// A function-local static is built at the first call, so instance() and setInstance() work
// whichever comes first.
std::unique_ptr<RegistryStore>& globalStore()
{
    static std::unique_ptr<RegistryStore> store;
    return store;
}

bool defaultWriter(const QString& path, const QByteArray& bytes, QString* error)
{
    return paths::writePrivateFile(path, bytes, error);
}

} // namespace

// ---- store ----------------------------------------------------------------------------------

struct RegistryStore::Impl {
    QString userFile;
    QString machineFile;
    Node user;
    Node machine;
    Writer writer = defaultWriter;
    // Set before each write after a change and cleared only by a successful one, so it survives a
    // failure.
    bool dirty = false;
    bool failing = false;    // inside a streak of failed writes (told once)
    bool mayWrite = true;    // false when an unreadable file could not be set aside
    int batchDepth = 0;
    // Remembers a refusal at any depth until the outermost batch reports it.
    bool batchRefused = false;
    QString lastError;

    Node* rootFor(quint32 root)
    {
        if (root == HKEY_CURRENT_USER)
            return &user;
        return nullptr;   // HKLM and unknown roots are not writable
    }
    const Node* readRoot(quint32 root) const
    {
        if (root == HKEY_CURRENT_USER)
            return &user;
        if (root == HKEY_LOCAL_MACHINE)
            return &machine;
        return nullptr;
    }
    const Node* findKey(quint32 root, const QString& path) const
    {
        const Node* r = readRoot(root);
        return r ? find(*r, path) : nullptr;
    }
    // Always returns false, so that callers can return its result directly. A refused change
    // leaves dirty alone and causes no write.
    bool refuse(const QString& why)
    {
        lastError = why;
        if (batchDepth > 0)
            batchRefused = true;
        return false;
    }

    // Called after every change; writes unless a batch is open.
    bool changed()
    {
        dirty = true;
        // True inside a batch only means the tree was changed; a failed write shows up in
        // finish().
        return batchDepth > 0 ? true : write();
    }

    bool write()
    {
        QString error;
        bool ok = false;
        // The writer is not called at all here, so the unreadable file stays as it is on disk.
        if (!mayWrite)
            error = QCoreApplication::translate("RegistryStore", "the unreadable settings file could not be set aside");
        else
            ok = writer(userFile, serialise(user), &error);
        if (ok) {
            dirty = false;
            failing = false;
            lastError.clear();
            return true;
        }
        lastError = error;
        // The flag is set before the message, so another failed write while it is showing does not
        // tell again. A successful write ends the streak, and the next failure is told anew.
        if (!failing) {
            failing = true;
            tell(QCoreApplication::translate("RegistryStore", "The settings could not be saved to %1:\n%2\n\n"
                                                              "Changes are kept until the program ends and "
                                                              "saved at the next change if possible.")
                     .arg(QDir::toNativeSeparators(userFile), error));
        }
        return false;
    }

    void loadUser()
    {
        const QString reason = load(userFile, user);
        if (reason.isEmpty())
            return;
        const QString stem = userFile + QStringLiteral(".bad-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        // With stem S the names tried are S, S-1, S-2 and so on until one is free.
        QString aside = stem;
        for (int n = 1; QFileInfo::exists(aside); ++n)   // never over an earlier copy
            aside = stem + QLatin1Char('-') + QString::number(n);
        // Only a regular file is copied when it cannot be moved: a FIFO's copy would block.
        bool kept = QFile::rename(userFile, aside) || (QFileInfo(userFile).isFile() && QFile::copy(userFile, aside));
        // Neither moved nor copied, the file is the only copy, and a save would replace it.
        // Nothing sets the flag back, so this store never writes again.
        if (!kept)
            mayWrite = false;
        tell(kept ? QCoreApplication::translate("RegistryStore", "The settings file %1 could not be read (%2).\n"
                                                                 "It was kept as %3 and default settings are used.")
                        .arg(QDir::toNativeSeparators(userFile), reason, QDir::toNativeSeparators(aside))
                  : QCoreApplication::translate("RegistryStore", "The settings file %1 could not be read (%2).\n"
                                                                 "Default settings are used and nothing is saved "
                                                                 "in this session.")
                        .arg(QDir::toNativeSeparators(userFile), reason));
    }
};

RegistryStore::RegistryStore(const QString& userFile, const QString& machineFile) : d(std::make_unique<Impl>())
{
    d->userFile = userFile;
    d->machineFile = machineFile;
    d->loadUser();
    // An empty name means there is no machine file. A bad one is only reported and not set aside,
    // since this store never writes it.
    if (!machineFile.isEmpty()) {
        const QString reason = load(machineFile, d->machine);
        if (!reason.isEmpty())
            tell(QCoreApplication::translate("RegistryStore", "The system settings file %1 could not be read (%2); "
                                                              "it is ignored.")
                     .arg(QDir::toNativeSeparators(machineFile), reason));
    }
}

// Defined here, where Impl is complete, as unique_ptr needs. It saves nothing: changes still dirty
// are lost unless flush() ran before.
RegistryStore::~RegistryStore() = default;

RegistryStore& RegistryStore::instance()
{
    auto& store = globalStore();
    if (!store)
        store = std::make_unique<RegistryStore>(paths::userRegistryFile(), paths::machineRegistryFile());
    return *store;
}

// The old store is destroyed, so references from instance() become invalid. After a null pointer
// the next instance() builds the default store again.
void RegistryStore::setInstance(std::unique_ptr<RegistryStore> store) { globalStore() = std::move(store); }

QString RegistryStore::userFile() const { return d->userFile; }
QString RegistryStore::machineFile() const { return d->machineFile; }

bool RegistryStore::keyExists(quint32 root, const QString& path) const { return d->findKey(root, path); }

bool RegistryStore::createKey(quint32 root, const QString& path)
{
    Node* node = d->rootFor(root);
    if (!node)
        return d->refuse(QStringLiteral("the key is read-only"));
    bool created = false;
    // For A\B\C with only A present, B and C are added and saved by one write. If the whole path
    // exists, nothing is written.
    for (const QString& part : splitKeyPath(path)) {
        Node* next = node->child(part);
        if (!next) {
            next = node->ensureChild(part);
            created = true;
        }
        node = next;
    }
    return created ? d->changed() : true;
}

bool RegistryStore::deleteKey(quint32 root, const QString& path)
{
    Node* node = d->rootFor(root);
    const QStringList parts = splitKeyPath(path);
    // An empty path would name the root itself, which cannot be deleted.
    if (!node || parts.isEmpty())
        return d->refuse(QStringLiteral("the key is read-only"));
    // Stops at the parent, as the erase needs its map: for A\B\C it walks to B and then removes C
    // with all below it.
    for (int i = 0; i + 1 < parts.size() && node; ++i)
        node = node->child(parts.at(i));
    if (!node || node->keys.erase(fold(parts.last())) == 0)
        return d->refuse(QStringLiteral("the key does not exist"));
    return d->changed();
}

// Looks only under the given root: a value missing for the user is not searched for in the
// machine's tree.
std::optional<RegValue> RegistryStore::value(quint32 root, const QString& path, const QString& name) const
{
    const Node* node = d->findKey(root, path);
    if (!node)
        return std::nullopt;
    const auto it = node->values.find(fold(name));
    if (it == node->values.end())
        return std::nullopt;
    return it->second.value;
}

bool RegistryStore::setValue(quint32 root, const QString& path, const QString& name, const RegValue& value,
                             bool createKey)
{
    Node* node = d->rootFor(root);
    if (!node)
        return d->refuse(QStringLiteral("the key is read-only"));
    for (const QString& part : splitKeyPath(path)) {
        Node* next = node->child(part);
        // Without createKey the walk adds nothing, so a refusal leaves the tree as it was.
        if (!next && !createKey)
            return d->refuse(QStringLiteral("the key does not exist"));
        node = next ? next : node->ensureChild(part);
    }
    const auto [it, inserted] = node->values.try_emplace(fold(name), NamedValue{name, value});
    if (!inserted) {
        // An unchanged value costs no write, unless something is still unsaved: then setting it
        // again retries the save.
        if (it->second.value == value && !d->dirty)
            return true;
        it->second.value = value;
    }
    return d->changed();
}

RegistryStore::DeleteResult RegistryStore::deleteValue(quint32 root, const QString& path, const QString& name)
{
    if (!d->rootFor(root)) {
        d->refuse(QStringLiteral("the key is read-only"));
        return DeleteResult::Failed;
    }
    // Dropping const is allowed because the check above left only the user tree, which is not
    // const itself.
    Node* node = const_cast<Node*>(d->findKey(root, path));
    // A missing value is no refusal: lastError stays as it was, and an open batch can still
    // succeed.
    if (!node || node->values.erase(fold(name)) == 0)
        return DeleteResult::NotFound;
    // Failed at this point means the value is gone from memory but the file could not be written.
    return d->changed() ? DeleteResult::Deleted : DeleteResult::Failed;
}

// Names come in the order of their folded form, in the spelling stored. A missing key gives the
// same empty list as a key without subkeys.
QStringList RegistryStore::subKeyNames(quint32 root, const QString& path) const
{
    QStringList names;
    if (const Node* node = d->findKey(root, path))
        for (const auto& [folded, child] : node->keys)
            names << child->name;
    return names;
}

QStringList RegistryStore::valueNames(quint32 root, const QString& path) const
{
    QStringList names;
    if (const Node* node = d->findKey(root, path))
        for (const auto& [folded, nv] : node->values)
            names << nv.name;
    return names;
}

bool RegistryStore::flush()
{
    // Also creates the file when there is none yet, even with nothing changed. It writes at once,
    // open batch or not.
    if (d->dirty || (!d->failing && !QFileInfo::exists(d->userFile)))
        return d->write();
    return !d->failing;
}
bool RegistryStore::isDirty() const { return d->dirty; }
QString RegistryStore::lastError() const { return d->lastError; }
// An empty function brings back the default, so write() can call the writer without testing it.
void RegistryStore::setWriter(Writer writer) { d->writer = writer ? std::move(writer) : Writer(defaultWriter); }

// Holds a plain pointer, so the store must outlive the batch.
RegistryStore::Batch::Batch(RegistryStore& store) : m_store(&store)
{
    // Only the outermost batch starts with a clean record; a nested one keeps refusals noted
    // before it.
    if (m_store->d->batchDepth++ == 0)
        m_store->d->batchRefused = false;
}

// The result is lost here; call finish() first to learn whether the changes were saved.
RegistryStore::Batch::~Batch() { finish(); }

bool RegistryStore::Batch::finish()
{
    // A second call does nothing and returns true, whatever the first one returned.
    if (m_finished)
        return true;
    m_finished = true;
    Impl& d = *m_store->d;
    if (--d.batchDepth > 0)
        return !d.batchRefused;
    const bool refused = d.batchRefused;
    d.batchRefused = false;
    // A refusal does not hold back the other changes: after one accepted setValue() and one
    // refused deleteKey() the value is written, yet the result is false. With nothing to write, an
    // earlier failure still counts.
    const bool written = d.dirty ? d.write() : !d.failing;
    return written && !refused;
}

}
