#include "compression/whole_inflater.h"

#ifdef LINTWICK_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace lintwick::compression {

#ifdef LINTWICK_HAVE_LIBDEFLATE

struct WholeInflater::Impl {
  struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
      libdeflate_free_decompressor(decompressor);
    }
  };
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor{
      libdeflate_alloc_decompressor()};
  std::unique_ptr<char[]> output;
};

WholeInflater::WholeInflater() : impl_(std::make_unique<Impl>()) {}
WholeInflater::~WholeInflater() = default;

std::optional<std::string_view> WholeInflater::Inflate(std::string_view compressed) {
  if (!impl_->decompressor) return std::nullopt;
  if (!impl_->output) impl_->output = std::make_unique_for_overwrite<char[]>(kCapacity);
  std::size_t produced = 0;
  const libdeflate_result result =
      libdeflate_deflate_decompress(impl_->decompressor.get(), compressed.data(), compressed.size(),
                                    impl_->output.get(), kCapacity, &produced);
  if (result != LIBDEFLATE_SUCCESS) return std::nullopt;
  return std::string_view(impl_->output.get(), produced);
}

#else

struct WholeInflater::Impl {};

WholeInflater::WholeInflater() = default;
WholeInflater::~WholeInflater() = default;

std::optional<std::string_view> WholeInflater::Inflate(std::string_view) {
  return std::nullopt;
}

#endif

}  // namespace lintwick::compression
