#pragma once
// Registers the designer types of the remote configuration and the store review: the components
// RemoteConfigController and QorvAppReviewGooglePlay (both in the global namespace, so their full
// names are their class names), and fills the game's store-review hook with a call of the
// review service's Review() (one error line when that singleton has gone). Call once from the
// start-up table, before any designer data is loaded; calling it again changes nothing.
void RegisterRemoteConfigAndReviewTypes();
