// Keeps the buffers library non-empty while its folders fill up.
