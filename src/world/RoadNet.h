// What the world holds of the city's street graph: the generator's road class derives from this.
#pragma once

class TzRoadBase {
 public:
  virtual ~TzRoadBase() = default;

 protected:
  TzRoadBase() = default;
};
