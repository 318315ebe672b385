#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace rigsheet {

// A password's bytes (UTF-8) for the length of one check. They live in memory
// that the system is asked to keep out of swap, and are wiped when they go;
// the text they were taken from is wiped at once.
class SecretBytes
{
public:
    // Takes the text: afterwards `text` is empty and its characters are wiped.
    static SecretBytes take(QString &text);
    // Takes the bytes: afterwards `bytes` is empty and wiped.
    static SecretBytes take(QByteArray &bytes);
    // Copies `size` bytes; the caller wipes its own buffer.
    static SecretBytes copy(const char *data, std::size_t size) { return SecretBytes(data, size); }
    // Overwrites the text's characters where they lie and empties it. A text
    // shared with another holder is copied first and only the copy wiped.
    static void wipe(QString &text) noexcept;

    ~SecretBytes();
    SecretBytes(SecretBytes &&other) noexcept;
    SecretBytes &operator=(SecretBytes &&other) noexcept;
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool operator==(const SecretBytes &other) const;

private:
    SecretBytes(const char *data, std::size_t size);
    void release() noexcept;

    char *m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace rigsheet
