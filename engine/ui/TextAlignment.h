/*
 * Where a label's lines sit across and down its rectangle.
 */
#pragma once

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

}  // namespace engine
