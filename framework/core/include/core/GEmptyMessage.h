// The message of signals that carry no data: the signal id alone is the message.
#pragma once

struct GEmptyMessage {};
