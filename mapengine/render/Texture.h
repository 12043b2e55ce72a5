#pragma once
// One slot of the texture store: a bitmap file of the format's texture
// folder, its pixels read on first use and its GL texture uploaded on first
// bind.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTexture {
public:
    static constexpr uint32_t kNoName = 0xFFFFFFFFu;

    CTexture() = default;
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Reset the slot, keep the names and read the header only.
    bool Load(int slot, uint32_t glName, const std::string& folder, const std::string& file);
    bool LoadFont(int slot, uint32_t glName, const std::string& folder, const std::string& file);
    bool LoadMipmapped(int slot, uint32_t glName, const std::string& folder, const std::string& file);

    void LoadPixels();
    void FreePixels();
    bool Bind(bool mipmapped, float priority);
    void Unload();
    void Reset();
    // Forgets the GL texture without a GL call (its name is already deleted).
    void ForgetUpload() { m_uploaded = 0; }

    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetFile() const { return m_file; }
    int GetSlot() const { return m_slot; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetByteSize() const { return m_byteSize; }
    bool HasPixels() const { return m_pixelsLoaded; }
    bool IsUploaded() const { return m_uploaded != 0; }
    bool IsMipmapped() const { return m_mipmapped != 0; }
    int32_t GetFontReference() const { return m_fontReference; }
    const std::array<int32_t, 256>* GetWidths() const { return m_widths.get(); }

private:
    bool LoadWith(int slot, uint32_t glName, const std::string& folder, const std::string& file,
                  bool alpha, bool whiteTransparent);
    std::string Path() const;

    std::string m_folder;
    std::string m_file;
    int32_t m_slot = -1;
    int32_t m_bitsPerPixel = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_byteSize = 0;
    std::vector<uint8_t> m_pixels;
    bool m_pixelsLoaded = false;
    uint32_t m_glName = kNoName;
    uint8_t m_mipmapped = 0;
    uint8_t m_uploaded = 0;
    uint8_t m_alphaOption = 0;
    int32_t m_fontReference = 0;
    std::unique_ptr<std::array<int32_t, 256>> m_widths;
    uint8_t m_whiteTransparent = 0;
};
