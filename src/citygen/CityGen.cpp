// City generation: filled by the generation pipeline.
namespace vantrel_citygen_placeholder {}
