#include "core/SecretBytes.h"

#include "common/core/AppError.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace rigsheet {

SecretBytes::SecretBytes(const char *data, std::size_t size)
{
    if (sodium_init() < 0)
        throw common::AppError(QStringLiteral("The password check could not start"));
    // Guarded, locked memory; one byte at least, so an empty password has a home too.
    m_data = static_cast<char *>(sodium_malloc(std::max<std::size_t>(size, 1)));
    if (!m_data)
        throw std::bad_alloc();
    if (size > 0)
        std::memcpy(m_data, data, size);
    m_size = size;
}

SecretBytes SecretBytes::take(QByteArray &bytes)
{
    // detach() leaves a copy that only `bytes` holds, so the wipe reaches it.
    bytes.detach();
    SecretBytes secret(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
    return secret;
}

SecretBytes SecretBytes::take(QString &text)
{
    QByteArray utf8 = text.toUtf8();
    SecretBytes secret = take(utf8);
    wipe(text);
    return secret;
}

void SecretBytes::wipe(QString &text) noexcept
{
    if (!text.isEmpty()) {
        QChar *characters = text.data();
        sodium_memzero(characters, static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    text.clear();
}

SecretBytes::~SecretBytes()
{
    release();
}

SecretBytes::SecretBytes(SecretBytes &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

SecretBytes &SecretBytes::operator=(SecretBytes &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool SecretBytes::operator==(const SecretBytes &other) const
{
    return m_size == other.m_size && sodium_memcmp(m_data, other.m_data, m_size) == 0;
}

void SecretBytes::release() noexcept
{
    // sodium_free wipes the memory before it gives it back.
    if (m_data)
        sodium_free(m_data);
    m_data = nullptr;
    m_size = 0;
}

} // namespace rigsheet
