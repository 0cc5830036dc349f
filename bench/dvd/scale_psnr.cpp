// How sharp the picture the engine encodes is, before and after scaling moved into the frame
// server: the first pictures of a title, scaled from the decoded disc picture
//   - in two passes, as before: to square pixels (the frame server's fast bilinear), then to the
//     output size (the engine's bicubic);
//   - in one pass, as now: straight to the output size (bicubic, on the frame server's side);
// each against a Lanczos reference made straight from the decoded picture. Prints the PSNR of the
// luma and of all three planes.
//
//   scale_psnr <disc folder> <width> <height> [pictures]    (title 1 of the first title set)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dvd/picture_scaler.h"
#include "dvd/title_decoder.h"

namespace {

struct Error {
  double luma = 0, all = 0;
  int64_t luma_samples = 0, all_samples = 0;
  void add(const AVFrame& a, const AVFrame& b) {
    for (int p = 0; p < 3; ++p) {
      const int w = p ? a.width / 2 : a.width, h = p ? a.height / 2 : a.height;
      double sum = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double d = a.data[p][y * a.linesize[p] + x] - b.data[p][y * b.linesize[p] + x];
          sum += d * d;
        }
      all += sum;
      all_samples += int64_t{w} * h;
      if (p == 0) {
        luma += sum;
        luma_samples += int64_t{w} * h;
      }
    }
  }
  static double psnr(double sum, int64_t n) { return n && sum > 0 ? 10 * std::log10(255.0 * 255.0 * n / sum) : 99; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: scale_psnr <disc folder> <width> <height> [pictures]\n");
    return 2;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const int pictures = argc > 4 ? std::atoi(argv[4]) : 300;
  dvd::TitleRequest request;
  request.folder = argv[1];
  request.deliver_unscaled = true;
  std::string error;
  auto decoder = dvd::open_title_decoder(request, &error);
  if (!decoder) {
    std::fprintf(stderr, "cannot open the title: %s\n", error.c_str());
    return 1;
  }
  const dvd::StreamInfo info = decoder->info();
  dvd::PictureScaler reference(width, height, AV_PIX_FMT_YUV420P, SWS_LANCZOS | SWS_ACCURATE_RND);
  dvd::PictureScaler square(info.width, info.height, AV_PIX_FMT_YUV420P);  // the served picture, before
  dvd::PictureScaler second(width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC);  // the engine's pass, before
  dvd::PictureScaler once(width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC);    // the single pass, now
  Error two_passes, one_pass;
  int seen = 0, source_width = 0, source_height = 0;
  while (seen < pictures) {
    dvd::DecodedUnit unit = decoder->next();
    if (unit.kind == dvd::DecodedUnit::Kind::End || unit.kind == dvd::DecodedUnit::Kind::Error) break;
    if (unit.kind != dvd::DecodedUnit::Kind::Picture) continue;
    av::FramePtr ref = reference.scale(*unit.frame);
    av::FramePtr served = square.scale(*unit.frame);
    av::FramePtr before = served ? second.scale(*served) : nullptr;
    av::FramePtr now = once.scale(*unit.frame);
    if (!ref || !before || !now) {
      std::fprintf(stderr, "scaling failed\n");
      return 1;
    }
    source_width = unit.frame->width;
    source_height = unit.frame->height;
    two_passes.add(*before, *ref);
    one_pass.add(*now, *ref);
    ++seen;
  }
  std::printf("pictures=%d source=%dx%d square=%dx%d output=%dx%d\n", seen, source_width, source_height, info.width, info.height, width,
              height);
  std::printf("psnr_two_passes_luma=%.2f psnr_two_passes_all=%.2f\n",
              Error::psnr(two_passes.luma, two_passes.luma_samples), Error::psnr(two_passes.all, two_passes.all_samples));
  std::printf("psnr_one_pass_luma=%.2f psnr_one_pass_all=%.2f\n", Error::psnr(one_pass.luma, one_pass.luma_samples),
              Error::psnr(one_pass.all, one_pass.all_samples));
  return 0;
}
