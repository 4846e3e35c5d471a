/*
 * Turns painted RGB frames into an MP4: each picture is converted to YUV, sent to the encoder, and
 * the packets that come out go to the muxer. Setup follows the order the libraries need: codec
 * options before the codec opens, stream parameters after it, then the file and its header. After
 * the last frame the encoder is drained and the trailer written. One struct owns the library
 * objects, so an early return releases whatever exists by then.
 */
#include "tools/test_clip/clip_writer.hpp"

#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace tools {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Members start as null and the free functions accept null, so destruction works after a failure
// at any stage of setup. The file handle is closed before the format context that holds it is
// freed.
struct Output {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool opened = false;
  ~Output() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      if (opened) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

// Sends one frame (or the end, with nullptr) and writes every packet the encoder hands back.
int Encode(Output& out, AVStream* stream, AVFrame* frame) {
  // A null frame puts the encoder into draining mode, after which it accepts no more frames.
  int ret = avcodec_send_frame(out.codec, frame);
  if (ret < 0) return ret;
  // One frame may yield no packet or several, as the encoder can hold pictures back to reorder
  // them. EAGAIN means it wants more input and EOF that it is drained, so both count as success
  // below.
  while ((ret = avcodec_receive_packet(out.codec, out.packet)) >= 0) {
    // Every picture lasts one frame; without it the last one has no length, and the container's
    // edit list would cut it off.
    out.packet->duration = 1;
    // The muxer may choose another time base when the header is written, so ticks are converted
    // here. At 8 frames a second and a stream base of 1/16000, timestamp 3 becomes 6000 and the
    // duration 1 becomes 2000.
    av_packet_rescale_ts(out.packet, out.codec->time_base, stream->time_base);
    out.packet->stream_index = stream->index;
    ret = av_interleaved_write_frame(out.format, out.packet);
    if (ret < 0) return ret;
  }
  return ret == AVERROR(EAGAIN) || ret == AVERROR_EOF ? 0 : ret;
}

}  // namespace

bool ClipWriter::WriteMp4(const std::filesystem::path& path, const ClipSpec& spec, const Painter& paint,
                          std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    return false;
  };
  // YUV 4:2:0 stores colour at half the width and height, hence the even sizes.
  if (spec.width < 16 || spec.height < 16 || spec.width % 2 || spec.height % 2 || spec.framesPerSecond < 1 ||
      spec.frames < 1)
    return fail("the size must be even and at least 16x16, with at least one frame and one frame a second");
  // The log level applies to the whole process, not just to this call.
  av_log_set_level(AV_LOG_ERROR);
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!encoder) return fail("this libavcodec has no H.264 encoder");

  Output out;
  const std::string file = path.string();
  if (int ret = avformat_alloc_output_context2(&out.format, nullptr, "mp4", file.c_str()); ret < 0)
    return fail("cannot make an MP4 container: " + AvError(ret));
  out.format->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* stream = avformat_new_stream(out.format, nullptr);
  out.codec = avcodec_alloc_context3(encoder);
  out.frame = av_frame_alloc();
  out.packet = av_packet_alloc();
  if (!stream || !out.codec || !out.frame || !out.packet) return fail("out of memory");

  out.codec->width = spec.width;
  out.codec->height = spec.height;
  out.codec->time_base = AVRational{1, spec.framesPerSecond};
  out.codec->framerate = AVRational{spec.framesPerSecond, 1};
  out.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  out.codec->gop_size = spec.frames;  // one key frame, at the start
  out.codec->thread_count = 1;
  out.codec->flags |= AV_CODEC_FLAG_BITEXACT;
  // MP4 keeps the codec's parameter sets in its header instead of in the packets. The encoder must
  // know this before it opens.
  if (out.format->oformat->flags & AVFMT_GLOBALHEADER) out.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(out.codec->priv_data, "preset", "medium", 0);
  av_opt_set_int(out.codec->priv_data, "crf", spec.crf, 0);
  if (int ret = avcodec_open2(out.codec, encoder, nullptr); ret < 0)
    return fail("cannot start the H.264 encoder: " + AvError(ret));
  // Copied only after opening, since that is when the encoder fills in its header data.
  if (int ret = avcodec_parameters_from_context(stream->codecpar, out.codec); ret < 0)
    return fail("cannot describe the stream: " + AvError(ret));
  stream->time_base = out.codec->time_base;

  if (int ret = avio_open(&out.format->pb, file.c_str(), AVIO_FLAG_WRITE); ret < 0)
    return fail("cannot open the file: " + AvError(ret));
  out.opened = true;
  if (int ret = avformat_write_header(out.format, nullptr); ret < 0)
    return fail("cannot write the header: " + AvError(ret));

  out.frame->format = AV_PIX_FMT_YUV420P;
  out.frame->width = spec.width;
  out.frame->height = spec.height;
  if (av_frame_get_buffer(out.frame, 0) < 0) return fail("out of memory");
  out.scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height, AV_PIX_FMT_YUV420P,
                              SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  if (!out.scaler) return fail("cannot convert RGB to YUV");

  const int stride = spec.width * 3;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(stride) * spec.height);
  for (int i = 0; i < spec.frames; ++i) {
    // Clearing makes pixels the painter leaves untouched black instead of showing the previous
    // frame.
    std::fill(rgb.begin(), rgb.end(), 0);
    paint(i, rgb.data(), stride);
    // The encoder may still hold a reference to the last picture's buffer. This call gives the
    // frame a fresh one in that case, so the conversion cannot overwrite a picture waiting to be
    // encoded.
    if (av_frame_make_writable(out.frame) < 0) return fail("out of memory");
    const std::uint8_t* source[1] = {rgb.data()};
    const int sourceStride[1] = {stride};
    sws_scale(out.scaler, source, sourceStride, 0, spec.height, out.frame->data, out.frame->linesize);
    // Timestamps count in units of one frame: at 8 frames a second, frame 4 is shown at 0.5 s.
    out.frame->pts = i;
    if (int ret = Encode(out, stream, out.frame); ret < 0) return fail("cannot encode frame " + std::to_string(i) + ": " + AvError(ret));
  }
  // Collects the pictures still held in the encoder; this has to precede the trailer, which
  // completes the index that players need.
  if (int ret = Encode(out, stream, nullptr); ret < 0) return fail("cannot finish the stream: " + AvError(ret));
  if (int ret = av_write_trailer(out.format); ret < 0) return fail("cannot finish the file: " + AvError(ret));
  return true;
}

}  // namespace tools
