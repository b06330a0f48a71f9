// A program made of one layer's every object and the layers below it, and nothing above: it
// links only while the layer calls nothing of a layer above its own. Never run.
int main() { return 0; }
