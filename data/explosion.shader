// Explosion: stage 0 plays the fireball frames, tinted by a fast flicker;
// stage 1 adds a rotating, pulsing glow.
stages = 2

texture_0 = data/fx/fireball_0.png
tex_env_mode_0 = GL_MODULATE
anim_0 = true
anim_frame_secs_0 = 0.065
anim_frame_count_0 = 16
anim_frame_0_0 = data/fx/fireball_0.png
anim_frame_1_0 = data/fx/fireball_1.png
anim_frame_2_0 = data/fx/fireball_2.png
anim_frame_3_0 = data/fx/fireball_3.png
anim_frame_4_0 = data/fx/fireball_4.png
anim_frame_5_0 = data/fx/fireball_5.png
anim_frame_6_0 = data/fx/fireball_6.png
anim_frame_7_0 = data/fx/fireball_7.png
anim_frame_8_0 = data/fx/fireball_8.png
anim_frame_9_0 = data/fx/fireball_9.png
anim_frame_10_0 = data/fx/fireball_10.png
anim_frame_11_0 = data/fx/fireball_11.png
anim_frame_12_0 = data/fx/fireball_12.png
anim_frame_13_0 = data/fx/fireball_13.png
anim_frame_14_0 = data/fx/fireball_14.png
anim_frame_15_0 = data/fx/fireball_15.png

texture_1 = data/fx/glow.png
tex_env_mode_1 = GL_ADD
rotate_1 = true
rot_speed_1 = 140
scale_sin_1 = true
scale_sin_base_1 = 1.35
scale_sin_amp_1 = 0.25
scale_sin_period_1 = 0.35
rgb_sin_1 = true
rgb_sin_base_r_1 = 0.92
rgb_sin_amp_r_1 = 0.08
rgb_sin_base_g_1 = 0.85
rgb_sin_amp_g_1 = 0.15
rgb_sin_base_b_1 = 0.85
rgb_sin_amp_b_1 = 0.15
rgb_sin_period_1 = 0.12
