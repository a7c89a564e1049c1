#include "platform/window/presenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/pc.h"
#include "platform/window/clue_panel_view.h"
#include "platform/window/display_connection.h"

namespace {

bool OpenGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  auto getString =
      reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned GlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, soft)) return true;
  return false;
}

}  // namespace

Presenter::Presenter()
    : rgb_(static_cast<uint32_t*>(std::calloc(size_t(ScreenWidth) * ScreenHeight, sizeof(uint32_t)))) {
  if (!rgb_) throw std::bad_alloc();
}

bool Presenter::Open(SDL_Window* window) {
  window_ = window;
  surfacePath_ = ChooseSurface();
  if (!surfacePath_) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    if (renderer_ && !(asked && *asked) && OpenGlInSoftware(renderer_)) {
      // The driver draws on the processor: the window's own pixels are far cheaper.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      surfacePath_ = true;
    }
  }
  if (surfacePath_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
      pagesAhead_.Start({{rgb_.get(), size_t(ScreenWidth) * ScreenHeight * sizeof(uint32_t), false},
                         {s->pixels, size_t(s->pitch) * size_t(s->h), true}});
    } else {
      SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
      surfacePath_ = false;
    }
  }
  if (!surfacePath_) {
    if (!renderer_)
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
      picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   ScreenWidth, ScreenHeight);
    }
    if (!picture_) {
      std::fprintf(stderr, "plorin: no renderer: %s\n", SDL_GetError());
      Close();
      return false;
    }
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
      maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  return true;
}

void Presenter::Close() {
  pagesAhead_.Finish();
  DestroyTextures();
  if (panel_) DestroyCluePanelTexture(*panel_);
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  shown_.valid = false;
  window_ = nullptr;
}

void Presenter::Present(bool whole) {
  if (!window_) return;
  if (surfacePath_)
    PresentSurface(whole);
  else
    PresentTextures();
}

// Every texture is gone: make them again.
void Presenter::DeviceReset() {
  DestroyTextures();
  if (panel_) DestroyCluePanelTexture(*panel_);
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = renderer_
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight)
                 : nullptr;
  if (picture_) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
}

// The window surface where OpenGL would draw in software; what the user asked SDL for by
// its own settings wins.
bool Presenter::ChooseSurface() {
  const char* render = SDL_getenv("SDL_RENDER_DRIVER");
  if (render && *render) return std::strcmp(render, "software") == 0;
  const char* accel = SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION");
  if (accel && *accel) return !SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  return !GpuDrawsFor(window_);
}

void Presenter::UpdateGeometry() {
  if (!window_) return;
  int ow = 0, oh = 0, ww, wh;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (surfacePath_)
    SDL_GetWindowSizeInPixels(window_, &ow, &oh);
  else if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0)
    ow = ww, oh = wh;
  geometry_ = FitPicture(ow, oh, ww, wh);
  if (panel_) ArrangeCluePanel(*panel_, geometry_, fullscreen_);
}

void Presenter::DestroyTextures() {
  if (sharp_) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  sharpFx_ = sharpFy_ = 0;
}

// Composes the picture, enlarges it by whole factors without smoothing, and scales that
// once, smoothly, into the letterboxed 4:3 rectangle.
void Presenter::PresentTextures() {
  if (!renderer_ || !picture_) return;
  UpdateGeometry();
  ComposePicture(rgb_.get());
  SDL_UpdateTexture(picture_, nullptr, rgb_.get(), ScreenWidth * int(sizeof(uint32_t)));
  int fx, fy;
  SharpFactors(geometry_.dst, maxTexture_, &fx, &fy);
  if (fx != sharpFx_ || fy != sharpFy_ || !sharp_) {
    DestroyTextures();
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                               ScreenWidth * fx, ScreenHeight * fy);
    if (sharp_) {
      SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
      sharpFx_ = fx;
      sharpFy_ = fy;
    }
  }
  SDL_Texture* final = picture_;
  if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    final = sharp_;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, final, nullptr, &geometry_.dst);
  if (panel_) DrawCluePanelTexture(*panel_, renderer_);
  SDL_RenderPresent(renderer_);
}

// The same picture drawn by the host itself into the window's pixels: only the parts that
// changed are composed, scaled and sent to the display.
void Presenter::PresentSurface(bool whole) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;
  UpdateGeometry();
  geometry_ = FitPicture(s->w, s->h, geometry_.winW, geometry_.winH);
  if (panel_) ArrangeCluePanel(*panel_, geometry_, fullscreen_);
  const SDL_Rect& dst = geometry_.dst;
  int fx, fy;
  SharpFactors(dst, 1 << 15, &fx, &fy);
  bool sameScale = scaler_.w == dst.w && scaler_.h == dst.h && scaler_.fx == fx && scaler_.fy == fy;
  scaler_.Build(dst.w, dst.h, fx, fy);
  // A picture that moved (the clue panel came or went beside it) is drawn whole at its place.
  whole = whole || !sameScale || !SDL_RectEquals(&dst, &surfaceDst_);
  surfaceDst_ = dst;
  if (!FindChanges(shown_, rects_)) whole = true;
  if (whole) rects_.assign(1, PixelRect{0, 0, ScreenWidth, ScreenHeight});
  if (rects_.empty() && !(panel_ && CluePanelDue(*panel_))) return;

  const bool direct = s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
                      s->format->Gmask == 0x00FF00 && s->format->Bmask == 0x0000FF;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (whole) {
    // The bars around the picture.
    const SDL_Rect bars[] = {{0, 0, s->w, dst.y},
                             {0, dst.y + dst.h, s->w, s->h - dst.y - dst.h},
                             {0, dst.y, dst.x, dst.h},
                             {dst.x + dst.w, dst.y, s->w - dst.x - dst.w, dst.h}};
    SDL_FillRects(s, bars, 4, SDL_MapRGB(s->format, 0, 0, 0));
  }
  windowRects_.clear();
  for (const PixelRect& r : rects_) {
    ComposeRect(rgb_.get(), r);
    PixelRect out = scaler_.Reach(r);
    if (out.Empty()) continue;
    if (direct) {
      auto* origin = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                 ptrdiff_t(dst.y) * s->pitch) + dst.x;
      scaler_.Scale(rgb_.get(), out, origin, s->pitch / 4);
    } else {
      // Scaled as 0xRRGGBB, then converted into the window's format.
      stage_.resize(size_t(dst.w) * size_t(dst.h));
      scaler_.Scale(rgb_.get(), out, stage_.data(), dst.w);
      uint8_t* to = static_cast<uint8_t*>(s->pixels) + ptrdiff_t(dst.y + out.y0) * s->pitch +
                    (dst.x + out.x0) * s->format->BytesPerPixel;
      SDL_ConvertPixels(out.x1 - out.x0, out.y1 - out.y0, SDL_PIXELFORMAT_RGB888,
                        stage_.data() + size_t(out.y0) * size_t(dst.w) + size_t(out.x0),
                        dst.w * 4, s->format->format, to, s->pitch);
    }
    windowRects_.push_back({dst.x + out.x0, dst.y + out.y0, out.x1 - out.x0, out.y1 - out.y0});
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  pagesAhead_.Finish();  // done by now: every pixel of the first picture has been written
  if (panel_ && DrawCluePanelOnSurface(*panel_, s, whole) && !whole) {
    if (panel_->rect.w > 0)
      windowRects_.push_back(panel_->rect);
    else
      whole = true;  // the panel went: the picture takes its place anew
  }
  if (whole)
    SDL_UpdateWindowSurface(window_);
  else if (!windowRects_.empty())
    SDL_UpdateWindowSurfaceRects(window_, windowRects_.data(), int(windowRects_.size()));
}
