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
    if (!store)
        failCreateKey(section);
#ifndef Q_OS_WIN
    // A file store needs its folder; the registry, Windows' native store, has none.
    if (!QDir().mkpath(QFileInfo(store->fileName()).absolutePath()))
        failCreateKey(section);
#endif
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

// The value's text, or nothing when the section or the value is missing.
std::optional<QString> readText(const SettingsStore& store, const QString& name)
{
    const auto stored = readStored(store.root(), store.path(), store.section(), name);
    if (!stored)
        return std::nullopt;
    if (stored->typeId() != QMetaType::QString)
        fail(QStringLiteral("Invalid data type for '") + name + QLatin1Char('\''));
    return stored->toString();
}

} // namespace

// Every read and write opens the store afresh: QSettings caches the file for the process.
SettingsStore::SettingsStore(QString path, QString section, SettingsRoot root)
    : m_path(std::move(path)), m_section(std::move(section)), m_root(root)
{
}

bool SettingsStore::boolValue(const QString& name, bool fallback) const
{
    std::int32_t number = fallback ? 1 : 0;
    if (const auto text = readText(*this, name))
        parseInt32(*text, number);
    return number != 0;
}

std::int32_t SettingsStore::integerValue(const QString& name, std::int32_t fallback) const
{
    std::int32_t number = fallback;
    if (const auto text = readText(*this, name))
        parseInt32(*text, number);
    return number;
}

QString SettingsStore::stringValue(const QString& name, const QString& fallback) const
{
    return readText(*this, name).value_or(fallback);
}

void SettingsStore::setBoolValue(const QString& name, bool value)
{
    setStringValue(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::setIntegerValue(const QString& name, std::int32_t value)
{
    setStringValue(name, QString::number(value));
}

void SettingsStore::setStringValue(const QString& name, const QString& value)
{
    writeStored(m_root, m_path, m_section, name, value);
}

} // namespace tellaby
