// The stage around the playfield: the stage's background and decoration (stars, the airship, the
// swinging lights, the train) and the frame of walls and ground. It is drawn into the level layer
// and moves with the level's frames; nothing in it takes part in play.
#pragma once

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class CNStageBackdrop {
public:
    // Adds the backdrop of stage `sceneIndex` to `layer`.
    void build(engine::Node& layer, int sceneIndex);
    // One frame of the airship's and the lights' motion.
    void step();

    engine::Node* getDecoration() const { return decoration; }
    engine::Sprite* getAirship() const { return airship; }
    engine::Sprite* getLightLeft() const { return lightLeft; }
    engine::Sprite* getLightRight() const { return lightRight; }

private:
    void buildBackground(engine::Node& layer, int sceneIndex);
    void buildStars();
    void buildAirship();
    void buildLights();
    void buildTrain(engine::Node& layer);
    void buildFrame(int sceneIndex);
    void moveAirship();
    void rotateLight();

    engine::Node* decoration = nullptr;  // child of the layer
    engine::Sprite* airship = nullptr;
    int airshipMinX = 0;
    int airshipMaxX = 0;
    int airshipDirection = 1;
    engine::Sprite* lightLeft = nullptr;
    engine::Sprite* lightRight = nullptr;
    int lightLeftDirection = 1;
    int lightRightDirection = 1;
};
