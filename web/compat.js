// OpenGL 1.x and SDL_mixer calls the game makes that the browser's legacy GL emulation and
// SDL_mixer leave out (or only stub). Linked into zapra.js with --js-library; the desktop build
// never sees this file.
mergeInto(LibraryManager.library, {
  // Saved state of glPushAttrib, newest last. The engine pushes a few levels at most.
  $zapraAttribStack: [],
  // Saved unpack alignments of glPushClientAttrib.
  $zapraClientAttribStack: [],

  // The state the engine changes between a push and its pop: capabilities, blending, depth
  // writes, the clear colour, colour mask and scissor box, the current colour and, per
  // texture unit, its binding, 2D enable and env mode.
  // The mask is not looked at: saving more than was asked restores the same picture.
  glPushAttrib__deps: ['$zapraAttribStack', '$zapraSavedUnits', '$zapraStateCopy', 'glIsEnabled',
                       'glActiveTexture', 'glGetTexEnviv'],
  glPushAttrib: function(mask) {
    zapraStateCopy();
    var caps = [0x0BE2 /* BLEND */, 0x0B71 /* DEPTH_TEST */, 0x0B44 /* CULL_FACE */,
                0x0B90 /* STENCIL_TEST */, 0x0B50 /* LIGHTING */, 0x0BC0 /* ALPHA_TEST */,
                0x0B60 /* FOG */, 0x4000 /* LIGHT0 */, 0x0C11 /* SCISSOR_TEST */];
    var saved = {
      caps: caps.map(function(cap) { return [cap, _glIsEnabled(cap)]; }),
      blend: [GLctx.getParameter(GLctx.BLEND_SRC_RGB), GLctx.getParameter(GLctx.BLEND_DST_RGB)],
      depthMask: GLctx.getParameter(GLctx.DEPTH_WRITEMASK),
      clearColour: GLctx.getParameter(GLctx.COLOR_CLEAR_VALUE),
      colourMask: GLctx.getParameter(GLctx.COLOR_WRITEMASK),
      scissor: GLctx.getParameter(GLctx.SCISSOR_BOX),
      colour: Array.prototype.slice.call(GLImmediate.clientColor),
      activeUnit: GLctx.getParameter(GLctx.ACTIVE_TEXTURE),
      units: []
    };
    var top = stackSave();
    var mode = stackAlloc(4);
    for (var unit = 0; unit < zapraSavedUnits(); unit++) {
      _glActiveTexture(0x84C0 + unit);
      _glGetTexEnviv(0x2300 /* TEXTURE_ENV */, 0x2200 /* TEXTURE_ENV_MODE */, mode);
      saved.units.push({
        texture: GLctx.getParameter(GLctx.TEXTURE_BINDING_2D),
        enabled: GLImmediate.TexEnvJIT.getTexUnitType(unit) == 0x0DE1 /* TEXTURE_2D */,
        mode: HEAP32[mode >> 2]
      });
    }
    stackRestore(top);
    _glActiveTexture(saved.activeUnit);
    zapraAttribStack.push(saved);
  },

  glPopAttrib__deps: ['$zapraAttribStack', 'glEnable', 'glDisable', 'glActiveTexture', 'glTexEnvi',
                      'glColor4f'],
  glPopAttrib: function() {
    var saved = zapraAttribStack.pop();
    if (!saved) return;
    saved.units.forEach(function(unit, index) {
      _glActiveTexture(0x84C0 + index);
      GLctx.bindTexture(GLctx.TEXTURE_2D, unit.texture);
      (unit.enabled ? _glEnable : _glDisable)(0x0DE1 /* TEXTURE_2D */);
      _glTexEnvi(0x2300 /* TEXTURE_ENV */, 0x2200 /* TEXTURE_ENV_MODE */, unit.mode);
    });
    _glActiveTexture(saved.activeUnit);
    saved.caps.forEach(function(cap) { (cap[1] ? _glEnable : _glDisable)(cap[0]); });
    GLctx.blendFunc(saved.blend[0], saved.blend[1]);
    GLctx.depthMask(saved.depthMask);
    GLctx.clearColor.apply(GLctx, saved.clearColour);
    GLctx.colorMask.apply(GLctx, saved.colourMask);
    GLctx.scissor.apply(GLctx, saved.scissor);
    _glColor4f(saved.colour[0], saved.colour[1], saved.colour[2], saved.colour[3]);
  },

  // Chromium answers each WebGL state query by waiting for its GPU process, and glPushAttrib
  // asks for a dozen values: at the menu that was 320 waits a frame and most of the page's time.
  // The context's setters are wrapped, once, to keep a copy of the state glPushAttrib reads, and
  // its queries are answered from that copy (each value is asked of WebGL the first time only).
  $zapraStateCopy: function() {
    var gl = GLctx;
    if (gl.zapraCopied) return;
    gl.zapraCopied = true;
    var real = {};
    ['getParameter', 'isEnabled', 'enable', 'disable', 'blendFunc', 'blendFuncSeparate', 'depthMask',
     'clearColor', 'colorMask', 'scissor', 'viewport', 'activeTexture', 'bindTexture', 'deleteTexture']
      .forEach(function(name) { real[name] = gl[name].bind(gl); });
    var copied = {}, enabled = {};
    var kept = [gl.BLEND_SRC_RGB, gl.BLEND_DST_RGB, gl.BLEND_SRC_ALPHA, gl.BLEND_DST_ALPHA,
                gl.DEPTH_WRITEMASK, gl.COLOR_CLEAR_VALUE, gl.COLOR_WRITEMASK, gl.SCISSOR_BOX,
                gl.VIEWPORT, gl.ACTIVE_TEXTURE];
    // Texture bindings are kept per unit.
    var keyOf = function(name) {
      if (name == gl.TEXTURE_BINDING_2D) return 'texture' + gl.getParameter(gl.ACTIVE_TEXTURE);
      return kept.indexOf(name) >= 0 ? name : null;
    };
    gl.getParameter = function(name) {
      var key = keyOf(name);
      if (key === null) return real.getParameter(name);
      if (!(key in copied)) copied[key] = real.getParameter(name);
      return copied[key];
    };
    gl.isEnabled = function(cap) {
      if (!(cap in enabled)) enabled[cap] = real.isEnabled(cap);
      return enabled[cap];
    };
    gl.enable = function(cap) { real.enable(cap); enabled[cap] = true; };
    gl.disable = function(cap) { real.disable(cap); enabled[cap] = false; };
    gl.blendFuncSeparate = function(srcRgb, dstRgb, srcAlpha, dstAlpha) {
      real.blendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
      copied[gl.BLEND_SRC_RGB] = srcRgb, copied[gl.BLEND_DST_RGB] = dstRgb;
      copied[gl.BLEND_SRC_ALPHA] = srcAlpha, copied[gl.BLEND_DST_ALPHA] = dstAlpha;
    };
    gl.blendFunc = function(src, dst) {
      real.blendFunc(src, dst);
      copied[gl.BLEND_SRC_RGB] = copied[gl.BLEND_SRC_ALPHA] = src;
      copied[gl.BLEND_DST_RGB] = copied[gl.BLEND_DST_ALPHA] = dst;
    };
    gl.depthMask = function(flag) { real.depthMask(flag); copied[gl.DEPTH_WRITEMASK] = !!flag; };
    gl.clearColor = function(r, g, b, a) {
      real.clearColor(r, g, b, a);
      var clamped = function(v) { return Math.min(1, Math.max(0, v)); };
      copied[gl.COLOR_CLEAR_VALUE] = new Float32Array([clamped(r), clamped(g), clamped(b), clamped(a)]);
    };
    gl.colorMask = function(r, g, b, a) { real.colorMask(r, g, b, a); copied[gl.COLOR_WRITEMASK] = [!!r, !!g, !!b, !!a]; };
    gl.scissor = function(x, y, w, h) { real.scissor(x, y, w, h); copied[gl.SCISSOR_BOX] = new Int32Array([x, y, w, h]); };
    gl.viewport = function(x, y, w, h) { real.viewport(x, y, w, h); copied[gl.VIEWPORT] = new Int32Array([x, y, w, h]); };
    gl.activeTexture = function(unit) { real.activeTexture(unit); copied[gl.ACTIVE_TEXTURE] = unit; };
    gl.bindTexture = function(target, texture) {
      real.bindTexture(target, texture);
      if (target == gl.TEXTURE_2D) copied[keyOf(gl.TEXTURE_BINDING_2D)] = texture || null;
    };
    gl.deleteTexture = function(texture) {
      real.deleteTexture(texture);
      for (var key in copied)
        if (copied[key] === texture && String(key).indexOf('texture') == 0) copied[key] = null;
    };
  },

  glPushClientAttrib__deps: ['$zapraClientAttribStack'],
  glPushClientAttrib: function(mask) {
    zapraClientAttribStack.push(GLctx.getParameter(GLctx.UNPACK_ALIGNMENT));
  },

  glPopClientAttrib__deps: ['$zapraClientAttribStack'],
  glPopClientAttrib: function() {
    var alignment = zapraClientAttribStack.pop();
    if (alignment) GLctx.pixelStorei(GLctx.UNPACK_ALIGNMENT, alignment);
  },

  // The texture units the engine's materials use (two stages at most are drawn at once).
  $zapraSavedUnits: function() { return Math.min(GLImmediate.MAX_TEXTURES, 4); },

  // WebGL builds the smaller levels itself. Images whose sides are not powers of two can have
  // neither levels nor repeating edges there (WebGL would draw them black): they are drawn
  // with one level, clamped at the edges.
  gluBuild2DMipmaps__deps: ['glTexImage2D'],
  gluBuild2DMipmaps: function(target, internalFormat, width, height, format, type, data) {
    _glTexImage2D(target, 0, format, width, height, 0, format, type, data);
    var powerOfTwo = function(n) { return n > 0 && (n & (n - 1)) == 0; };
    if (powerOfTwo(width) && powerOfTwo(height)) {
      GLctx.generateMipmap(target);
      return 0;
    }
    GLctx.texParameteri(target, GLctx.TEXTURE_MIN_FILTER, GLctx.LINEAR);
    GLctx.texParameteri(target, GLctx.TEXTURE_WRAP_S, GLctx.CLAMP_TO_EDGE);
    GLctx.texParameteri(target, GLctx.TEXTURE_WRAP_T, GLctx.CLAMP_TO_EDGE);
    return 0;
  },

  // The mixer is open once Mix_OpenAudio has made the audio context; it mixes 16-bit stereo.
  Mix_QuerySpec: function(frequency, format, channels) {
    if (!SDL.audioContext) return 0;
    if (frequency) HEAP32[frequency >> 2] = SDL.mixerFrequency;
    if (format) HEAP16[format >> 1] = SDL.mixerFormat;
    if (channels) HEAP32[channels >> 2] = SDL.mixerNumChannels;
    return 1;
  },

  // The JavaScript mixer is the one the headers describe (1.2.12).
  $zapraMixerVersion: 0,
  Mix_Linked_Version__deps: ['$zapraMixerVersion', 'malloc'],
  Mix_Linked_Version: function() {
    if (!zapraMixerVersion) {
      zapraMixerVersion = _malloc(3);
      HEAPU8.set([1, 2, 12], zapraMixerVersion);
    }
    return zapraMixerVersion;
  }
,

  // Handle 0 means "no file" to the caller; the stock version drops the placeholder that keeps
  // 0 from being handed out once every handle has been freed.
  SDL_FreeRW: function(rwopsID) {
    SDL.rwops[rwopsID] = null;
    while (SDL.rwops.length > 1 && SDL.rwops[SDL.rwops.length - 1] === null) SDL.rwops.pop();
  }
,

  // Music streams are decoded like samples here; the type is the browser's to find out.
  Mix_LoadMUSType_RW__deps: ['Mix_LoadWAV_RW'],
  Mix_LoadMUSType_RW: function(rwopsID, type, freesrc) {
    return _Mix_LoadWAV_RW(rwopsID, freesrc);
  },

  // The image decoder (stb_image) finds the type itself.
  IMG_LoadTyped_RW__deps: ['IMG_Load_RW'],
  IMG_LoadTyped_RW: function(rwopsID, freesrc, type) {
    return _IMG_Load_RW(rwopsID, freesrc);
  },

  // WebGL has no GL_CLAMP (the font asks for it) and would repeat the texture instead: clamping
  // to the edge texels is the nearest it has.
  glTexParameteri: function(target, pname, param) {
    GLctx.texParameteri(target, pname, param == 0x2900 /* CLAMP */ ? 0x812F /* CLAMP_TO_EDGE */ : param);
  }
});
