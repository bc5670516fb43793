namespace vantrel_world_placeholder {}
