// Content editors and debug windows: filled by the editor issues.
namespace vantrel_tools_placeholder {}
