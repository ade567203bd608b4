#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace tellaby {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw SettingsError(message.toStdString()); // toStdString gives UTF-8
}

[[noreturn]] void failCreateKey(const QString& section)
{
    fail(QStringLiteral("Failed to create key ") + section);
}

[[noreturn]] void failSetData(const QString& valueName)
{
    fail(QStringLiteral("Failed to set data for '") + valueName + QLatin1Char('\''));
}

// A decimal signed 32-bit number and nothing else: an optional sign, then digits.
bool parseInt32(const QString& text, std::int32_t& value)
{
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > Limit)
            return false;
    }
    if (!negative && magnitude == Limit)
        return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// "\A\B" and "A\B" name the same key.
QStringList keyParts(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

#ifdef Q_OS_WIN

QString RootName(SettingsRoot Root)
{
    switch (Root) {
    case SettingsRoot::CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case SettingsRoot::CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case SettingsRoot::LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case SettingsRoot::USERS:
        return QStringLiteral("HKEY_USERS");
    case SettingsRoot::CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case SettingsRoot::DYN_DATA:
        return QStringLiteral("HKEY_DYN_DATA");
    }
    return {};
}

// The full key name; naming the root keeps QSettings from putting "Software" in front.
QString KeyName(SettingsRoot Root, const QString& Path, const QString& Section = {})
{
    QStringList Parts = KeyParts(Path);
    Parts.prepend(RootName(Root));
    if (!Section.isEmpty())
        Parts.append(Section);
    return Parts.join(QLatin1Char('\\'));
}

std::optional<QVariant> ReadStored(SettingsRoot Root, const QString& Path, const QString& Section,
                                   const QString& ValueName)
{
    // Read through the path key so that a missing section key is not created.
    QSettings Store(KeyName(Root, Path), QSettings::NativeFormat);
    Store.setFallbacksEnabled(false);
    const QString Key = Section.isEmpty() ? ValueName : Section + QLatin1Char('/') + ValueName;
    if (!Store.contains(Key))
        return std::nullopt;
    return Store.value(Key);
}

void WriteStored(SettingsRoot Root, const QString& Path, const QString& Section,
                 const QString& ValueName, const QString& Text)
{
    QSettings Store(KeyName(Root, Path, Section), QSettings::NativeFormat);
    // Asking creates the section key, read-write if it can.
    if (!Store.isWritable())
        FailCreateKey(Section);
    Store.setValue(ValueName, Text);
    Store.sync();
    if (Store.status() != QSettings::NoError)
        FailSetData(ValueName);
}

#else

// The key path names folders of the native store and the section names a file in them;
// a section directly below the root is a file of its own. With neither there is no store.
std::unique_ptr<QSettings> openSection(SettingsRoot root, const QString& path,
                                       const QString& section)
{
    QString folder = keyParts(path).join(QLatin1Char('/'));
    QString file = section;
    if (folder.isEmpty())
        std::swap(folder, file);
    if (folder.isEmpty())
        return nullptr;
    const auto scope =
        root == SettingsRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, scope, folder, file);
    // Only the section's own file counts: a missing value must read as the default.
    store->setFallbacksEnabled(false);
    return store;
}

std::optional<QVariant> readStored(SettingsRoot root, const QString& path, const QString& section,
                                   const QString& valueName)
{
    const auto store = openSection(root, path, section);
    if (!store || !store->contains(valueName))
        return std::nullopt;
    return store->value(valueName);
}

void writeStored(SettingsRoot root, const QString& path, const QString& section,
                 const QString& valueName, const QString& text)
{
    const auto store = openSection(root, path, section);
    if (!store || !QDir().mkpath(QFileInfo(store->fileName()).absolutePath()))
        failCreateKey(section);
    const std::optional<QVariant> old =
        store->contains(valueName) ? std::optional(store->value(valueName)) : std::nullopt;
    store->setValue(valueName, text);
    // QSettings saves through a temporary file and a rename: a failure leaves the old file.
    store->sync();
    if (store->status() != QSettings::NoError) {
        // A change QSettings could not save stays in its process-wide cache of the file,
        // where later reads would see it and the next save would store it: take it back.
        if (old)
            store->setValue(valueName, *old);
        else
            store->remove(valueName);
        failSetData(valueName);
    }
}

#endif

// The value's text, or nothing when the section or the value is missing.
std::optional<QString> readText(const SettingsStore& registry)
{
    const auto stored =
        readStored(registry.registryKey(), registry.path(), registry.section, registry.valueName);
    if (!stored)
        return std::nullopt;
    if (stored->typeId() != QMetaType::QString)
        fail(QStringLiteral("Invalid data type for '") + registry.valueName + QLatin1Char('\''));
    return stored->toString();
}

} // namespace

SettingsStore::SettingsStore(QObject* owner) : QObject(owner) {}

SettingsStore::~SettingsStore() = default;

// Every read and write opens the store afresh, so a new root or path needs no other step.
void SettingsStore::setRegistryKey(SettingsRoot value)
{
    m_registryKey = value;
}

void SettingsStore::setPath(const QString& value)
{
    m_path = value;
}

bool SettingsStore::boolValue() const
{
    std::int32_t number = defaultBool ? 1 : 0;
    if (const auto text = readText(*this))
        parseInt32(*text, number);
    return number != 0;
}

std::int32_t SettingsStore::integerValue() const
{
    std::int32_t number = defaultInteger;
    if (const auto text = readText(*this))
        parseInt32(*text, number);
    return number;
}

QString SettingsStore::stringValue() const
{
    return readText(*this).value_or(defaultString);
}

void SettingsStore::setBoolValue(bool value)
{
    setStringValue(value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::setIntegerValue(std::int32_t value)
{
    setStringValue(QString::number(value));
}

void SettingsStore::setStringValue(const QString& value)
{
    writeStored(m_registryKey, m_path, section, valueName, value);
}

} // namespace tellaby
