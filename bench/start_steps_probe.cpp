// Loaded ahead of SDL (LD_PRELOAD) by bench/start_steps.cpp: notes when the steps of a
// window's start happen, in ms from exec, into the file in START_STEPS_OUT. The starting
// program's exec time comes in START_STEPS_T0 (CLOCK_MONOTONIC, ns). Steps: the libraries
// loaded (this library's constructor; only the program's own are initialised after it),
// the end of the call that starts SDL's events, the end of the one that starts its video,
// and the start and end of the first present (of the window's own pixels or a renderer's).
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double T0 = -1;
FILE* Out = nullptr;
bool Presented = false;

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void Note(const char* step, double at) {
  if (!Out) return;
  std::fprintf(Out, "%s %.3f\n", step, at - T0);
  std::fflush(Out);
}

__attribute__((constructor)) void Loaded() {
  const char* t0 = std::getenv("START_STEPS_T0");
  const char* out = std::getenv("START_STEPS_OUT");
  if (!t0 || !out) return;
  T0 = std::atof(t0) / 1e6;
  Out = std::fopen(out, "w");
  Note("loaded", Now());
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int Started(Uint32 flags, int (*real)(Uint32)) {
  const int r = real(flags);
  const double at = Now();
  if (flags & SDL_INIT_EVENTS) Note("events", at);
  if (flags & SDL_INIT_VIDEO) Note("video", at);
  return r;
}

template <typename F, typename... A>
int Present(F real, A... args) {
  if (Presented) return real(args...);
  Presented = true;
  Note("present", Now());
  const int r = real(args...);
  Note("presented", Now());
  return r;
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags) {
  static const auto real = Real<int (*)(Uint32)>("SDL_Init");
  return Started(flags | (flags & SDL_INIT_VIDEO ? SDL_INIT_EVENTS : 0), real);
}

int SDL_InitSubSystem(Uint32 flags) {
  static const auto real = Real<int (*)(Uint32)>("SDL_InitSubSystem");
  return Started(flags, real);
}

int SDL_UpdateWindowSurface(SDL_Window* w) {
  static const auto real = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  return Present(real, w);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* r, int n) {
  static const auto real =
      Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  return Present(real, w, r, n);
}

void SDL_RenderPresent(SDL_Renderer* r) {
  static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  Present([](SDL_Renderer* x) { real(x); return 0; }, r);
}

}  // extern "C"
