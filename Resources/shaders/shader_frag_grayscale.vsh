#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;

// The texture in grey: its luminance in every channel, alpha kept.
void main()
{
    vec4 colour = v_fragmentColor * texture2D(SG_Texture0, v_texCoord);
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, colour.a);
}
