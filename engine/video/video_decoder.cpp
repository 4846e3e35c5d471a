/*
 * Turns a video file into RGBA pictures with times in seconds, using FFmpeg to read, decode and
 * convert. Open builds the chain or returns null. Next feeds packets of the chosen stream to the
 * codec until a picture comes out, then converts and times it; Rewind resets the chain so that
 * Next starts over. The codec, the scaler and the last time carry state between calls.
 */
#include "engine/video/video_decoder.hpp"

#include <algorithm>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Returns 0 for an unknown value, which also keeps a zero denominator out of the division.
double Seconds(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& path, std::string* error) {
  // The libraries' own console lines would repeat, out of order, what the error text says.
  static std::once_flag quiet;
  // The log level is global to the process, and several decoding threads may open files at once,
  // so it is set exactly once.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

  // The constructor is private, so std::make_unique cannot reach it. Every early return below
  // destroys d and with it whatever was opened so far.
  std::unique_ptr<VideoDecoder> d(new VideoDecoder());
  d->name_ = path.string();
  auto fail = [&](const std::string& why) -> std::unique_ptr<VideoDecoder> {
    if (error) *error = why;
    return nullptr;
  };
  if (path.empty()) return fail("Video: no file is set");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("Video " + d->name_ + ": the file does not exist");

  if (int ret = avformat_open_input(&d->format_, d->name_.c_str(), nullptr, nullptr); ret < 0)
    return fail(d->Fail("is not a video file", ret));
  if (int ret = avformat_find_stream_info(d->format_, nullptr); ret < 0)
    return fail(d->Fail("cannot be read", ret));
  const AVCodec* codec = nullptr;
  d->stream_ = av_find_best_stream(d->format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (d->stream_ < 0 || !codec) return fail(d->Fail("holds no video stream that can be decoded", d->stream_));
  AVStream* stream = d->format_->streams[d->stream_];
  const AVCodecParameters* par = stream->codecpar;
  if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide)
    return fail("Video " + d->name_ + ": the picture size " + std::to_string(par->width) + "x" +
                std::to_string(par->height) + " is outside 1.." + std::to_string(kMaxSide));

  d->codec_ = avcodec_alloc_context3(codec);
  d->picture_ = av_frame_alloc();
  d->packet_ = av_packet_alloc();
  if (!d->codec_ || !d->picture_ || !d->packet_) return fail("Video " + d->name_ + ": out of memory");
  if (int ret = avcodec_parameters_to_context(d->codec_, par); ret < 0) return fail(d->Fail("cannot be decoded", ret));
  // One thread: the player already decodes on a thread of its own, ahead of the frame that needs it.
  d->codec_->thread_count = 1;
  if (int ret = avcodec_open2(d->codec_, codec, nullptr); ret < 0) return fail(d->Fail("cannot be decoded", ret));

  d->timeBase_ = Seconds(stream->time_base);
  d->startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  double rate = Seconds(stream->avg_frame_rate);
  if (rate <= 0) rate = Seconds(stream->r_frame_rate);
  // A rate of 30/1 gives about 0.033 s; with neither rate known, 25 pictures a second give 0.04 s,
  // so the duration is never zero.
  d->frameDuration_ = rate > 0 ? 1.0 / rate : 1.0 / 25.0;
  return d;
}

// Each of these calls accepts null, so a decoder that Open gave up on halfway is freed the same
// way.
VideoDecoder::~VideoDecoder() {
  sws_freeContext(scaler_);
  av_packet_free(&packet_);
  av_frame_free(&picture_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
}

int VideoDecoder::Width() const { return codec_->width; }
int VideoDecoder::Height() const { return codec_->height; }

std::string VideoDecoder::Fail(const std::string& what, int code) const {
  return "Video " + name_ + ": " + what + " (" + AvError(code) + ")";
}

VideoDecoder::Result VideoDecoder::Next(VideoFrame& frame, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return Result::Error;
  };
  for (;;) {
    // Asks for a picture before reading more, since one packet may yield none or several. EAGAIN
    // means the codec wants another packet; EOF comes only after the drain below has given up its
    // last picture.
    int ret = avcodec_receive_frame(codec_, picture_);
    if (ret == AVERROR_EOF) return Result::End;
    if (ret < 0 && ret != AVERROR(EAGAIN)) return fail(Fail("cannot be decoded", ret));
    if (ret == 0) break;

    ret = av_read_frame(format_, packet_);
    if (ret == AVERROR_EOF) {
      // Hands over the pictures the decoder still holds back for reordering.
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (ret < 0) return fail(Fail("breaks off", ret));
    if (packet_->stream_index != stream_) {
      av_packet_unref(packet_);
      continue;
    }
    ret = avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
    if (ret < 0 && ret != AVERROR(EAGAIN)) return fail(Fail("cannot be decoded", ret));
  }

  // Checked again after Open, because the size can change between pictures.
  const int w = picture_->width, h = picture_->height;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    av_frame_unref(picture_);
    return fail("Video " + name_ + ": a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                " is outside 1.." + std::to_string(kMaxSide));
  }
  // Reuses the scaler while size and pixel format stay the same, and replaces it when either
  // changes.
  scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(picture_->format), w, h, AV_PIX_FMT_RGBA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) {
    av_frame_unref(picture_);
    return fail("Video " + name_ + ": its pixel format cannot be converted");
  }
  // The picture's own colour matrix and range (BT.601, limited, unless the stream says otherwise).
  int space = picture_->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
  int fullRange = picture_->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
  // The output is full range; 0 and the two values of 1 << 16 (1.0 in 16.16 fixed point) leave
  // brightness, contrast and saturation unchanged.
  sws_setColorspaceDetails(scaler_, sws_getCoefficients(space), fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                           1 << 16, 1 << 16);
  if (frame.image.width != w || frame.image.height != h) frame.image = RgbaImage(w, h);
  std::uint8_t* target[4] = {frame.image.pixels.data(), nullptr, nullptr, nullptr};
  int targetStride[4] = {w * 4, 0, 0, 0};
  sws_scale(scaler_, picture_->data, picture_->linesize, 0, h, target, targetStride);

  std::int64_t pts = picture_->best_effort_timestamp;
  // With a time base of 1/12800 and a start of 512, a pts of 1536 gives 1024 / 12800 = 0.08 s. A
  // picture without a timestamp comes one frame duration after the last, or at 0 when it is the
  // first.
  double time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - startPts_) * timeBase_
                                      : (lastTime_ < 0 ? 0.0 : lastTime_ + frameDuration_);
  // Timestamps never run backwards on screen, whatever the file says.
  time = std::max(time, lastTime_ < 0 ? 0.0 : lastTime_);
  frame.time = time;
  frame.duration = picture_->pkt_duration > 0 ? static_cast<double>(picture_->pkt_duration) * timeBase_ : frameDuration_;
  lastTime_ = time;
  av_frame_unref(picture_);
  return Result::Frame;
}

bool VideoDecoder::Rewind(std::string* error) {
  int ret = av_seek_frame(format_, stream_, startPts_, AVSEEK_FLAG_BACKWARD);
  if (ret < 0) {
    if (error) *error = Fail("cannot go back to its start", ret);
    return false;
  }
  // Once drained, the codec takes no packets until it is flushed.
  avcodec_flush_buffers(codec_);
  // Marks that no picture has been shown yet; otherwise Next would raise the new round's times to
  // the last time of the old one.
  lastTime_ = -1.0;
  return true;
}

}  // namespace engine
